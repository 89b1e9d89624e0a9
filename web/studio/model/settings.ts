import type {
  AdjustSettings,
  AudioSettings,
  EffectsSettings,
  StudioProject,
  TransformSettings,
  TransitionSettings,
} from "./types";

export function setVolume(project: StudioProject, volume: number): StudioProject {
  return { ...project, volume: Math.min(2, Math.max(0, volume)) };
}

export function setMuted(project: StudioProject, muted: boolean): StudioProject {
  return { ...project, muted };
}

/** The five setting blocks, each changed by merging a patch into it. */
export interface SettingBlocks {
  effects: EffectsSettings;
  transform: TransformSettings;
  transition: TransitionSettings;
  audio: AudioSettings;
  adjust: AdjustSettings;
}

export function patchSettings<B extends keyof SettingBlocks>(
  project: StudioProject,
  block: B,
  patch: Partial<SettingBlocks[B]>,
): StudioProject {
  return { ...project, [block]: { ...project[block], ...patch } };
}
