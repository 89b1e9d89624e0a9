// Which window-button layout the header leaves room for. Until the host has
// named the platform, the browser's own description is the best guess.
import type { Platform } from "../../platform/platform";

export type ChromeLook = { mac: boolean; captionRight: boolean };

export type ChromeEnvironment = {
  inShell: boolean;
  navigatorPlatform: string;
  userAgent: string;
};

// On Linux the window manager draws the caption buttons in its own frame
// above the page, so the header keeps no room for them: that room is what
// pushed the Support button out of the header card in narrow windows.
export function chromeLook(platform: Platform | null, environment: ChromeEnvironment): ChromeLook {
  if (platform) return { mac: platform === "macos", captionRight: platform === "windows" };
  // Outside the host there are no window buttons to make room for.
  if (!environment.inShell) return { mac: false, captionRight: false };
  const macLike = environment.navigatorPlatform.toLowerCase().includes("mac") || environment.userAgent.includes("Mac");
  return { mac: macLike, captionRight: !macLike && environment.userAgent.includes("Windows") };
}

/** Widths, in CSS pixels, at which the header changes. */
export const NARROW_HEADER_BELOW = 720;
export const PRODUCT_NAME_FROM = 760;
