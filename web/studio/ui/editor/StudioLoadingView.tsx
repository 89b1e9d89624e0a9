import { LoaderCircle } from "lucide-react";
import { studioText } from "../text/studioText";

/** While the project loads, and for good when it cannot be loaded. */
export function StudioLoadingView() {
  return (
    <div className="studio-message" role="status">
      <LoaderCircle className="studio-spinner" size={28} aria-hidden="true" />
      <p className="studio-message-body">{studioText("studioLoading")}</p>
    </div>
  );
}
