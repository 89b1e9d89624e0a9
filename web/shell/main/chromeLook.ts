// Which window-button layout the header leaves room for. Until the host has
// named the platform, the browser's own description is the best guess.
import type { Platform } from "../platform";

export type ChromeLook = { mac: boolean; captionRight: boolean };

export type ChromeEnvironment = {
  inShell: boolean;
  navigatorPlatform: string;
  userAgent: string;
};

export function chromeLook(platform: Platform | null, environment: ChromeEnvironment): ChromeLook {
  if (platform) return { mac: platform === "macos", captionRight: platform !== "macos" };
  // Outside the host there are no window buttons to make room for.
  if (!environment.inShell) return { mac: false, captionRight: false };
  const macLike =
    environment.navigatorPlatform.toLowerCase().includes("mac") || environment.userAgent.includes("Mac");
  return { mac: macLike, captionRight: environment.userAgent.includes("Windows") || !macLike };
}

/** Widths, in CSS pixels, at which the header changes. */
export const NARROW_HEADER_BELOW = 720;
export const PRODUCT_NAME_FROM = 760;
