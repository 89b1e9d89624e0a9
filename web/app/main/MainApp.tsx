// The main window: the recorder, the library, the Studio and the about page
// around one recording controller, with the header, the recording overlays and
// the wiring to the floating windows, the tray and the hotkeys.
import { useCallback, useEffect, useState } from "react";
import { useLibraryActions } from "../../library/useLibraryActions";
import { LibraryPage } from "../../library/LibraryPage";
import { requestFromPreferences } from "../../recorder/controller/requestFromPreferences";
import { messageForError } from "../../recorder/recordingErrors";
import { useRecordingController } from "../../recorder/controller/useRecordingController";
import { HomeRecorderPage } from "../../recorder/page/HomeRecorderPage";
import { usePreferencesStore } from "../../recorder/preferences/usePreferencesStore";
import { StudioScreen } from "../../studio/ui/editor/StudioScreen";
import { useMainTheme } from "../../ui/MainTheme";
import { nextChapterLabel, switchViewWithChapter } from "../protocol/handlers";
import { statusSource } from "../../recorder/protocol/status";
import { useRecordingStatusSnapshot } from "../../recorder/protocol/useRecordingStatusSnapshot";
import { useStatusPublisher } from "../protocol/StatusPublisher";
import { useRecordingEventHandlers } from "../protocol/useRecordingEventHandlers";
import { hostEnsureSaveFolder } from "../../recordings/recordings";
import type { SavedRecording } from "../../recordings/types";
import { TrayController } from "../tray/TrayController";
import { usePlatform } from "../../platform/usePlatform";
import { AboutPage } from "./AboutPage";
import { ErrorBanner } from "./ErrorBanner";
import { navigateTo, visibleScreen, type MainScreen, type MainSelection } from "./mainScreens";
import { liveOverlayVisible, recordingOverlays } from "./recordingOverlays";
import { RecordingLayers } from "./RecordingLayers";
import { WindowHeader } from "./WindowHeader";
import "./main-app.css";

export function MainApp() {
  const { theme } = useMainTheme();
  const platform = usePlatform();
  const { preferences, patch, loaded } = usePreferencesStore();
  const [selection, setSelection] = useState<MainSelection>({ screen: "record", selectedId: null });
  const [selectedSourceId, setSelectedSourceId] = useState("");
  const [showBubbleOverlay, setShowBubbleOverlay] = useState(true);

  const openSavedRecording = useCallback((recording: SavedRecording) => {
    setSelection({ screen: "recordings", selectedId: recording.id });
  }, []);
  const controller = useRecordingController(preferences.saveFolder, openSavedRecording);
  const { state, recordingLayout, presenterBubbleRequested } = controller;

  const status = useRecordingStatusSnapshot(controller, preferences, showBubbleOverlay);
  const { floatingControlsUnavailable, bubbleWindowOnScreen } = useStatusPublisher(state, status);
  const overlays = recordingOverlays({
    state,
    recordingLayout,
    presenterBubbleRequested,
    presenterStyle: preferences.presenterStyle,
    floatingControlsUnavailable,
  });
  const { busy } = overlays;
  const canStart = !busy && preferences.saveFolder !== "";

  // Back at idle the floating bubble counts as on screen again for the next recording.
  useEffect(() => {
    if (!busy) setShowBubbleOverlay(true);
  }, [busy]);

  // Without a floating bubble on screen the compositor paints the bubble into the video.
  // It follows the window as arranged, not the flag, so the switch never shows two bubbles.
  // Told again when a recording starts, because every start resets the controller's flag.
  const overlayVisible = liveOverlayVisible(bubbleWindowOnScreen, floatingControlsUnavailable, overlays.bubbleWanted);
  const { setLiveOverlayVisible } = controller;
  useEffect(() => {
    setLiveOverlayVisible(overlayVisible);
  }, [setLiveOverlayVisible, overlayVisible, busy]);

  useEffect(() => {
    if (!loaded || preferences.saveFolder === "") return;
    hostEnsureSaveFolder(preferences.saveFolder).catch(() => {
      // A folder that cannot be made shows up as a failed listing or save instead.
    });
  }, [loaded, preferences.saveFolder]);

  const start = () => {
    setSelection((current) => ({ ...current, screen: "record" }));
    setShowBubbleOverlay(true);
    controller.setLiveOverlayVisible(true);
    void controller.start(requestFromPreferences(preferences, selectedSourceId || null));
  };
  const goToRecord = () => setSelection((current) => ({ ...current, screen: "record" }));
  const openStudio = (id: string | null) => setSelection({ screen: "studio", selectedId: id });
  const recordingIds = controller.recordings.map((recording) => recording.id);
  const navigate = (screen: MainScreen) => setSelection((current) => navigateTo(current, screen, busy, recordingIds));
  const showExported = (recording: SavedRecording) => {
    // The list may lag behind the new file; the library shows it once it is there.
    const show = () => setSelection({ screen: "recordings", selectedId: recording.id });
    controller.reloadRecordings().then(show, show);
  };
  const select = (id: string) => setSelection((current) => ({ ...current, selectedId: id }));
  const libraryActions = useLibraryActions(preferences.saveFolder, controller);
  const deleteRecording = (id: string) => {
    void libraryActions.deleteRecording(id);
    setSelection((current) => (current.selectedId === id ? { ...current, selectedId: null } : current));
  };
  const setBubbleSize = (size: number) => {
    patch({ bubbleSize: size });
    controller.setBubbleSize(size);
  };
  const addChapter = () => controller.addChapter(nextChapterLabel(controller.chapters.length));
  const switchView = () => switchViewWithChapter(controller);

  useRecordingEventHandlers(
    { state, chapterCount: controller.chapters.length, controller, setShowBubbleOverlay, setBubbleSize },
    { canStart, startRecording: start, saveFolder: preferences.saveFolder },
  );

  const screen = visibleScreen(selection.screen, busy);
  const errorMessage = messageForError(controller.error);
  const mainClasses = ["app-main"];
  if (screen === "studio") mainClasses.push("app-main--studio");
  if (screen === "record" || screen === "recordings" || busy) mainClasses.push("app-main--fill");
  if (busy) mainClasses.push("app-main--busy");

  return (
    <div className="app-root" data-theme={theme}>
      <div className="app-backdrop" aria-hidden="true" />
      {/* Plays the primary stream for the controller; never seen, heard or focused. */}
      <video
        ref={controller.screenVideoRef}
        className="app-screen-video"
        muted
        playsInline
        aria-hidden="true"
        tabIndex={-1}
      />
      <RecordingLayers
        controller={controller}
        overlays={overlays}
        source={statusSource(preferences)}
        onAddChapter={addChapter}
        onSwitchView={switchView}
      />
      <TrayController
        isBusy={busy}
        isRecording={state === "recording"}
        isPaused={state === "paused"}
        canStart={canStart}
        elapsed={status.elapsed}
        canToggleBubbleOverlay={status.showRecordingHub}
        bubbleOverlayVisible={showBubbleOverlay}
      />
      <div className="app-shell">
        <WindowHeader
          platform={platform}
          screen={screen}
          recordingCount={controller.recordings.length}
          navigationDisabled={busy}
          onNavigate={navigate}
        />
        <main className={mainClasses.join(" ")} inert={busy} aria-hidden={busy || undefined}>
          {errorMessage && <ErrorBanner message={errorMessage} />}
          <div className="app-screen">
            {screen === "about" && (
              <AboutPage
                recordingCount={controller.recordings.length}
                onOpenStudio={() => openStudio(null)}
                onStartRecording={goToRecord}
                onViewRecordings={() => navigate("recordings")}
              />
            )}
            {screen === "record" && (
              <HomeRecorderPage
                preferences={preferences}
                onChange={patch}
                onStart={start}
                isBusy={busy}
                selectedNativeSourceId={selectedSourceId}
                onSelectNativeSource={setSelectedSourceId}
              />
            )}
            {screen === "studio" && (
              <StudioScreen
                recordings={controller.recordings}
                selectedId={selection.selectedId}
                saveFolder={preferences.saveFolder}
                onBackToLibrary={() => navigate("recordings")}
                onRecord={goToRecord}
                onExported={showExported}
              />
            )}
            {screen === "recordings" && (
              <LibraryPage
                recordings={controller.recordings}
                selectedId={selection.selectedId}
                onSelect={select}
                onDelete={deleteRecording}
                onNewRecording={goToRecord}
                onOpenInStudio={openStudio}
                actions={libraryActions}
              />
            )}
          </div>
        </main>
      </div>
    </div>
  );
}
