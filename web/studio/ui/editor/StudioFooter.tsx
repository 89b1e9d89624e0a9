import type { AspectRatio } from "../../model/types";
import { frameSizeText } from "./frameSize";

/** The bar under the editor: what is open on the left, the output format on the right. */
export function StudioFooter({ name, aspectRatio }: { name: string; aspectRatio: AspectRatio }) {
  return (
    <footer className="studio-footer">
      <span className="studio-footer-name">{name}</span>
      <span className="studio-footer-format">
        <span>{frameSizeText(aspectRatio)}</span>
        <span>30 FPS</span>
      </span>
    </footer>
  );
}
