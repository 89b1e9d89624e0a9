import { studioText } from "../text/studioText";

const EDITOR_TIPS = [
  "studioTipSplit",
  "studioTipTrim",
  "studioTipSegmentReorder",
  "studioTipDragOverlays",
  "studioTipOverlayTimeline",
  "studioTipMediaLayers",
  "studioTipExport",
];

const EMPTY_STUDIO_TIPS = ["studioEmptyHelpLibrary", "studioEmptyHelpRecord"];

/** The strip of tips the header's "Help" opens. */
export function HelpBar({ empty }: { empty: boolean }) {
  return (
    <ul className="studio-help" aria-label={studioText("studioHelp")}>
      {(empty ? EMPTY_STUDIO_TIPS : EDITOR_TIPS).map((key) => (
        <li key={key} className="studio-help-tip">
          {studioText(key)}
        </li>
      ))}
    </ul>
  );
}
