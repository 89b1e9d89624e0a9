import type { StudioProject } from "../../model/types";
import type { StudioProjectController } from "../../state/useStudioProject";
import type { StudioPanelContext } from "./panelContext";

export interface EditableProject {
  readonly controller: StudioProjectController;
  readonly project: StudioProject;
}

/** The controller and its project when there is something to edit; null in the empty Studio or while loading. */
export function editableProject(context: StudioPanelContext): EditableProject | null {
  const controller = context.controller;
  if (!controller?.project) return null;
  return { controller, project: controller.project };
}
