import { DEFAULT_TRANSFORM } from "../../model/defaults";
import { editableProject } from "../panels/editableProject";
import type { StudioPanelContext } from "../panels/panelContext";
import { PanelSection } from "../panels/PanelSection";
import { studioText } from "../text/studioText";
import { ChoiceList } from "../widgets/ChoiceList";
import { Slider } from "../widgets/Slider";

const ROTATIONS = ["0", "90", "180", "270"] as const;
const SPEEDS = [
  { value: "0.5", label: "0.5x" },
  { value: "0.75", label: "0.75x" },
  { value: "1", label: "1.0x" },
  { value: "1.25", label: "1.25x" },
  { value: "1.5", label: "1.5x" },
  { value: "2", label: "2x" },
] as const;

/** Scale, position, rotation and speed of the picture in its frame. */
export function VideoTab({ context }: { readonly context: StudioPanelContext }) {
  const editable = editableProject(context);
  const transform = editable?.project.transform ?? DEFAULT_TRANSFORM;
  const disabled = !editable;

  const chooseSpeed = (speed: number) => {
    editable?.controller.setTransform({ speed });
    // The preview follows at once rather than after the next render reaches it.
    if (context.videoElement) context.videoElement.playbackRate = speed;
  };

  return (
    <>
      <PanelSection>
        <Slider
          label={studioText("studioScale")}
          value={transform.scale}
          min={0}
          max={200}
          suffix="%"
          disabled={disabled}
          onChange={(scale) => editable?.controller.setTransform({ scale })}
        />
      </PanelSection>
      <PanelSection label={studioText("studioPosition")}>
        <div className="studio-position-readouts">
          <span>{`X  ${transform.posX}`}</span>
          <span>{`Y  ${transform.posY}`}</span>
        </div>
        <Slider
          label="X"
          value={transform.posX}
          min={-200}
          max={200}
          showValue={false}
          disabled={disabled}
          onChange={(posX) => editable?.controller.setTransform({ posX })}
        />
        <Slider
          label="Y"
          value={transform.posY}
          min={-200}
          max={200}
          showValue={false}
          disabled={disabled}
          onChange={(posY) => editable?.controller.setTransform({ posY })}
        />
      </PanelSection>
      <PanelSection label={studioText("studioRotation")}>
        <ChoiceList
          label={studioText("studioRotation")}
          options={ROTATIONS.map((degrees) => ({ value: degrees, label: `${degrees}°` }))}
          value={String(transform.rotation)}
          size="sm"
          fullWidth
          disabled={disabled}
          onChoose={(degrees) => editable?.controller.setTransform({ rotation: Number(degrees) })}
        />
      </PanelSection>
      <PanelSection label={studioText("studioSpeed")}>
        <ChoiceList
          label={studioText("studioSpeed")}
          options={SPEEDS}
          value={String(transform.speed)}
          size="sm"
          fullWidth
          disabled={disabled}
          onChoose={(speed) => chooseSpeed(Number(speed))}
        />
      </PanelSection>
    </>
  );
}
