// What each of the application's windows shows, chosen by the label the host
// gave the window.
export type WindowRole = "main" | "control-pill" | "bubble-preview";

/** Any label the host did not plan for still gets a usable window: the main application. */
export function windowRoleFor(label: string): WindowRole {
  return label === "control-pill" || label === "bubble-preview" ? label : "main";
}

/** The floating windows draw their own shapes on a transparent page. */
export function isAuxiliaryRole(role: WindowRole): boolean {
  return role !== "main";
}
