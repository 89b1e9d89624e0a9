// The values each recorder control offers, with their labels, in display order,
// and the four recording modes. Shared by the recorder page and the status that
// goes to the floating windows.
import type {
  BubblePosition,
  BubbleShape,
  BubbleStyle,
  CaptureTarget,
  CountdownLength,
  Quality,
  RecordingMode,
} from "./preferences";

export type Option<Value> = { value: Value; label: string };

export const CAPTURE_TARGET_OPTIONS: readonly Option<CaptureTarget>[] = [
  { value: "screen", label: "Full screen" },
  { value: "window", label: "Window" },
  { value: "tab", label: "Browser window" },
];

export const ON_OFF_OPTIONS: readonly Option<boolean>[] = [
  { value: false, label: "Off" },
  { value: true, label: "On" },
];

export const SYSTEM_AUDIO_OPTIONS = ON_OFF_OPTIONS;

export const QUALITY_OPTIONS: readonly Option<Quality>[] = [
  { value: "1080p", label: "1080p" },
  { value: "720p", label: "720p" },
];

export const COUNTDOWN_OPTIONS: readonly Option<CountdownLength>[] = [
  { value: 0, label: "Off" },
  { value: 3, label: "3 seconds" },
  { value: 5, label: "5 seconds" },
];

export const BUBBLE_STYLE_OPTIONS: readonly Option<BubbleStyle>[] = [
  { value: "minimal", label: "Minimal" },
  { value: "pro", label: "Pro" },
  { value: "brand", label: "Brand" },
];

export const BUBBLE_SHAPE_OPTIONS: readonly Option<BubbleShape>[] = [
  { value: "circle", label: "Circle" },
  { value: "squircle", label: "Squircle" },
];

/** Row by row, as the two-by-two grid shows them; the label is the cell's accessible name. */
export const BUBBLE_POSITION_OPTIONS: readonly Option<BubblePosition>[] = (
  ["top-left", "top-right", "bottom-left", "bottom-right"] as const
).map((value) => ({ value, label: value.replace("-", " ") }));

export type ModeIcon = "monitor" | "video-camera" | "speaker" | "camera";

export type ModeDescriptor = {
  id: RecordingMode;
  title: string;
  description: string;
  icon: ModeIcon;
  /** "accent" means the theme's accent colour; otherwise a CSS colour. */
  tint: string;
};

export const ACCENT_TINT = "accent";

export const RECORDING_MODES: readonly ModeDescriptor[] = [
  {
    id: "screen-only",
    title: "Screen Only",
    description: "Hide the app. A timer stays on top of your screen.",
    icon: "monitor",
    tint: ACCENT_TINT,
  },
  {
    id: "screen-webcam",
    title: "Screen + Webcam",
    description: "Hide the app. Your camera bubble and controls stay on screen.",
    icon: "video-camera",
    tint: "#16a34a",
  },
  {
    id: "screen-audio",
    title: "Screen + Audio",
    description: "Hide the app. A timer stays on top while system audio records.",
    icon: "speaker",
    tint: "#ea580c",
  },
  {
    id: "webcam-only",
    title: "Webcam Only",
    description: "Fill the screen with your camera.",
    icon: "camera",
    tint: "#2563eb",
  },
];
