import { DEFAULT_ADJUST } from "../../../model/defaults";
import type { BackgroundType } from "../../../model/types";
import { studioText } from "../../text/studioText";
import { Chips } from "../../widgets/Chips";
import { editableProject } from "../editableProject";
import type { StudioPanelContext } from "../panelContext";

const BACKGROUND_TYPES: readonly BackgroundType[] = ["none", "solid", "blur"];

export function BackgroundChips({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  return (
    <Chips
      label={studioText("studioBackground")}
      options={BACKGROUND_TYPES.map((type) => ({ value: type, label: studioText(`studioBackground_${type}`) }))}
      value={(editable?.project.adjust ?? DEFAULT_ADJUST).backgroundType}
      disabled={!editable}
      onChoose={(backgroundType) => editable?.controller.setAdjust({ backgroundType })}
    />
  );
}
