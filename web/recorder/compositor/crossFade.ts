// The layout state of the compositor with its 300 ms cross-fade. Pure: the
// caller passes the clock.
export type CompositorLayout = "screen" | "webcam";

export const CROSS_FADE_MS = 300;

export type FadeState = {
  current: CompositorLayout;
  from: CompositorLayout;
  to: CompositorLayout;
  /** Null while no fade runs. */
  startedAt: number | null;
};

export const INITIAL_FADE: FadeState = { current: "screen", from: "screen", to: "screen", startedAt: null };

export function requestLayout(state: FadeState, layout: CompositorLayout, now: number): FadeState {
  const fading = state.startedAt !== null;
  if ((!fading && layout === state.current) || (fading && layout === state.to)) return state;
  return { ...state, from: fading ? state.to : state.current, to: layout, startedAt: now };
}

export function shownLayout(state: FadeState): CompositorLayout {
  return state.startedAt !== null ? state.to : state.current;
}

/** What to paint now: one layout, or two with their opacities; finishes a fade that is due. */
export type FadeStep = {
  state: FadeState;
  passes: { layout: CompositorLayout; alpha: number }[];
};

export function fadeStep(state: FadeState, now: number): FadeStep {
  if (state.startedAt === null) return { state, passes: [{ layout: state.current, alpha: 1 }] };
  const progress = Math.min(1, (now - state.startedAt) / CROSS_FADE_MS);
  if (progress >= 1) {
    const done: FadeState = { ...state, current: state.to, startedAt: null };
    return { state: done, passes: [{ layout: done.current, alpha: 1 }] };
  }
  return {
    state,
    passes: [
      { layout: state.from, alpha: 1 - progress },
      { layout: state.to, alpha: progress },
    ],
  };
}
