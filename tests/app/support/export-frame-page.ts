// Runs inside the real app's page (bundled by esbuild from the app's own
// modules): stores a Studio project with every kind of layer the way the
// Studio stores them, and draws one frame of a project with the page's own
// canvas renderer, for comparison with the host's export of it.
import { newAnnotationLayer, newCaption, newElementLayer, newMediaLayer, newTextLayer } from "../../../web/studio/model/overlays";
import { createProject } from "../../../web/studio/model/project";
import type { StudioProject } from "../../../web/studio/model/types";
import { listMedia, storeMedia } from "../../../web/studio/persistence/media";
import { readProject, saveProject } from "../../../web/studio/persistence/projects";
import { drawFrame } from "../../../web/studio/export/drawFrame";
import { resolvePreset } from "../../../web/studio/export/exportPresets";
import { loadLayerMedia } from "../../../web/studio/export/layerMedia";

const LOGO_ID = "logo-asset";

/** A project with crop, rotation, a solid background, the Mono look and one layer of each kind, all showing at 1 s. */
async function storeProject(recordingId: string, duration: number, logoPng: string): Promise<void> {
  const bytes = Uint8Array.from(atob(logoPng), (c) => c.charCodeAt(0));
  const blob = new Blob([bytes], { type: "image/png" });
  await storeMedia({
    id: LOGO_ID,
    recordingId,
    name: "logo",
    type: "image",
    mimeType: "image/png",
    blob,
    sizeMB: "0.0",
    createdAt: Date.now(),
  });
  const base = createProject(recordingId, duration, [], Date.now());
  const project: StudioProject = {
    ...base,
    effects: { ...base.effects, preset: "mono" },
    transform: { ...base.transform, rotation: 90, scale: 90 },
    adjust: { ...base.adjust, cropTop: 8, cropLeft: 12, backgroundType: "solid", backgroundColor: "#1e5a8c" },
    mediaAssets: [{ id: LOGO_ID, name: "logo", type: "image", sizeMB: "0.0" }],
    mediaLayers: [{ ...newMediaLayer(LOGO_ID, 0, duration), x: 22, y: 30 }],
    textLayers: [{ ...newTextLayer("Launch day", 0, duration), fontSize: 48, color: "#ffd166" }],
    elementLayers: [{ ...newElementLayer("badge", 0, duration), label: "Beta", x: 80, y: 20 }],
    annotationLayers: [{ ...newAnnotationLayer("Look here", 0, duration, "callout"), x: 70, y: 60 }],
    captions: [newCaption("Every frame counts", 0, duration)],
  };
  await saveProject(project);
}

function seek(video: HTMLVideoElement, time: number): Promise<void> {
  return new Promise((resolve, reject) => {
    video.onseeked = () => resolve();
    video.onerror = () => reject(new Error("the recording did not load"));
    video.currentTime = time;
  });
}

/** The page's own drawing of the stored project at source time t, at the preset's size, as RGB in base64. */
async function drawStoredFrame(recordingId: string, url: string, t: number, preset: string): Promise<string> {
  const project = await readProject(recordingId);
  if (!project) throw new Error("no stored project");
  const resolved = resolvePreset(preset, project.transform);
  const video = document.createElement("video");
  video.muted = true;
  video.preload = "auto";
  video.src = url;
  await new Promise((resolve, reject) => {
    video.onloadeddata = resolve;
    video.onerror = () => reject(new Error("the recording did not load"));
  });
  await seek(video, t);
  const media = await loadLayerMedia(await listMedia(recordingId), project.mediaLayers);
  const canvas = document.createElement("canvas");
  canvas.width = resolved.width;
  canvas.height = resolved.height;
  const context = canvas.getContext("2d", { alpha: false });
  if (!context) throw new Error("no 2D canvas");
  drawFrame(context, { ...project, transform: resolved.transform }, video, media, t, 0);
  media.release();
  const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
  let text = "";
  for (let at = 0; at < rgba.length; at += 4) text += String.fromCharCode(rgba[at], rgba[at + 1], rgba[at + 2]);
  return btoa(text);
}

Object.assign(window, { kavioExportFrame: { storeProject, drawStoredFrame } });
