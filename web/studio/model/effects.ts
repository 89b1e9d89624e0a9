import type { EffectPreset, EffectsSettings } from "./types";

export interface EffectLook {
  readonly brightness: number;
  readonly contrast: number;
  readonly saturation: number;
  readonly blur: number;
  readonly grayscale: boolean;
}

type PresetLook = Omit<EffectLook, "grayscale">;

const PRESET_LOOKS: Record<Exclude<EffectPreset, "none">, PresetLook> = {
  vivid: { brightness: 105, contrast: 112, saturation: 135, blur: 0 },
  warm: { brightness: 104, contrast: 108, saturation: 118, blur: 0 },
  cool: { brightness: 102, contrast: 110, saturation: 92, blur: 0 },
  mono: { brightness: 100, contrast: 110, saturation: 0, blur: 0 },
  cinema: { brightness: 92, contrast: 118, saturation: 88, blur: 0 },
};

/**
 * The look actually shown. A preset overrides the four numbers without
 * overwriting them, so the user's own values come back with "none".
 */
export function effectLook(effects: EffectsSettings): EffectLook {
  const numbers = effects.preset === "none" ? effects : PRESET_LOOKS[effects.preset];
  return {
    brightness: numbers.brightness,
    contrast: numbers.contrast,
    saturation: numbers.saturation,
    blur: numbers.blur,
    grayscale: effects.preset === "mono",
  };
}

/** The CSS filter chain shared by the preview and the export's canvas. */
export function effectFilter(effects: EffectsSettings): string {
  const look = effectLook(effects);
  const chain = [
    `brightness(${look.brightness / 100})`,
    `contrast(${look.contrast / 100})`,
    `saturate(${look.saturation / 100})`,
  ];
  if (look.blur > 0) chain.push(`blur(${look.blur}px)`);
  if (look.grayscale) chain.push("grayscale(1)");
  return chain.join(" ");
}
