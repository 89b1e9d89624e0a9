import { DEFAULT_EFFECTS } from "../../../model/defaults";
import type { EffectsSettings } from "../../../model/types";
import { studioText } from "../../text/studioText";
import { Slider } from "../../widgets/Slider";
import { editableProject } from "../editableProject";
import type { StudioPanelContext } from "../panelContext";

type EffectAmount = Exclude<keyof EffectsSettings, "preset">;

interface EffectSliderSpec {
  readonly amount: EffectAmount;
  readonly textKey: string;
  readonly min: number;
  readonly max: number;
  readonly suffix: string;
}

const COLOR_SLIDERS: readonly EffectSliderSpec[] = [
  { amount: "brightness", textKey: "studioBrightness", min: 50, max: 150, suffix: "%" },
  { amount: "contrast", textKey: "studioContrast", min: 50, max: 150, suffix: "%" },
  { amount: "saturation", textKey: "studioSaturation", min: 0, max: 200, suffix: "%" },
];

const BLUR_SLIDER: EffectSliderSpec = { amount: "blur", textKey: "studioBlur", min: 0, max: 12, suffix: " px" };

interface EffectSlidersProps {
  readonly context: StudioPanelContext;
  readonly withBlur?: boolean;
}

/**
 * Hand-tuned look sliders. Moving one leaves any preset, because a preset's
 * numbers would otherwise hide the value being set.
 */
export function EffectSliders({ context, withBlur = false }: EffectSlidersProps) {
  const editable = editableProject(context);
  const effects = editable?.project.effects ?? DEFAULT_EFFECTS;
  const sliders = withBlur ? [...COLOR_SLIDERS, BLUR_SLIDER] : COLOR_SLIDERS;
  return (
    <>
      {sliders.map(({ amount, textKey, min, max, suffix }) => (
        <Slider
          key={amount}
          label={studioText(textKey)}
          value={effects[amount]}
          min={min}
          max={max}
          suffix={suffix}
          disabled={!editable}
          onChange={(value) => editable?.controller.setEffects({ [amount]: value, preset: "none" })}
        />
      ))}
    </>
  );
}
