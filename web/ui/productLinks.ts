// Where the product's web pages live. One place, so a move of the site is one edit.
import { openExternal } from "../platform/host";

export const PRODUCT_LINKS = {
  siteName: "kavio.example",
  site: "https://kavio.example/",
  docs: "https://kavio.example/docs",
  support: "https://kavio.example/support",
  family: "https://kavio.example/family",
  maker: "https://maker.kavio.example/",
} as const;

/** Links are a convenience: a browser that will not open stays the console's business. */
export function openProductLink(url: string): void {
  openExternal(url).catch((reason: unknown) => console.error("Could not open the link:", reason));
}
