// The labels the host gives the application's three windows, and what each
// window shows, chosen by its label.
export const MAIN_WINDOW_LABEL = "main";
export const CONTROL_PILL_LABEL = "control-pill";
export const BUBBLE_WINDOW_LABEL = "bubble-preview";

export type WindowRole = typeof MAIN_WINDOW_LABEL | typeof CONTROL_PILL_LABEL | typeof BUBBLE_WINDOW_LABEL;

/** Any label the host did not plan for still gets a usable window: the main application. */
export function windowRoleFor(label: string): WindowRole {
  return label === CONTROL_PILL_LABEL || label === BUBBLE_WINDOW_LABEL ? label : MAIN_WINDOW_LABEL;
}

/** The floating windows draw their own shapes on a transparent page. */
export function isAuxiliaryRole(role: WindowRole): boolean {
  return role !== MAIN_WINDOW_LABEL;
}
