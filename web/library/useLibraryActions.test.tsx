import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { DeleteOutcome } from "../recordings/types";
import type { SavedRecording } from "../recordings/types";
import { installFakeBridge, uninstallFakeBridge, type FakeBridge } from "../platform/testing/fakeBridge";
import { LibraryPage } from "./LibraryPage";
import { makeChapters, makeRecording } from "../recordings/testing";
import { REPEAT_PRESS_MS, UNDO_WINDOW_MS, useLibraryActions } from "./useLibraryActions";

const FOLDER = "/home/ana/Mirelo";
afterEach(() => {
  vi.useRealTimers();
  uninstallFakeBridge();
});

/**
 * The library with its actions over a fake host that keeps a folder: delete
 * moves an entry to its Trash (or refuses, like a file system without one),
 * restore brings it back, rename renames.
 */
function setUp({ trashAvailable = true } = {}) {
  let listed: SavedRecording[] = [
    makeRecording({ id: "a", name: "Alpha" }),
    makeRecording({ id: "b", name: "Beta", chapters: makeChapters(2) }),
    makeRecording({ id: "c", name: "Gamma" }),
  ];
  const trash: SavedRecording[] = [];
  const fake: FakeBridge = installFakeBridge({
    commands: {
      get_platform: () => "linux",
      restore_recording: ({ id }) => {
        const index = trash.findIndex((recording) => recording.id === id);
        if (index < 0) throw "that recording is not in the Trash any more";
        listed = [...listed, ...trash.splice(index, 1)];
        return null;
      },
      delete_recording_for_good: ({ id }) => void (listed = listed.filter((recording) => recording.id !== id)),
      rename_recording: ({ id, name }) => {
        const found = listed.find((recording) => recording.id === id)!;
        found.name = String(name);
        return {
          id,
          name,
          file_name: `${name}.webm`,
          file_path: `${FOLDER}/${name}.webm`,
          duration: found.duration,
          size_mb: found.sizeMB,
          date: found.date.toISOString(),
          chapters: found.chapters,
        };
      },
    },
  });
  const deleteRecording = vi.fn(async (id: string): Promise<DeleteOutcome> => {
    if (!trashAvailable) return "trashUnavailable";
    trash.push(...listed.filter((recording) => recording.id === id));
    listed = listed.filter((recording) => recording.id !== id);
    return "trashed";
  });

  function Library() {
    const [recordings, setRecordings] = useState(listed);
    const controller = {
      recordings,
      deleteRecording: async (id: string) => {
        const outcome = await deleteRecording(id);
        setRecordings(listed);
        return outcome;
      },
      reloadRecordings: async () => setRecordings([...listed]),
    };
    const actions = useLibraryActions(FOLDER, controller);
    return (
      <LibraryPage
        recordings={recordings}
        selectedId={null}
        onSelect={() => {}}
        onDelete={(id) => void actions.deleteRecording(id)}
        onNewRecording={() => {}}
        onOpenInStudio={() => {}}
        actions={actions}
      />
    );
  }
  render(<Library />);
  const names = () => [...document.querySelectorAll(".recording-row-name")].map((row) => row.textContent);
  return { fake, deleteRecording, names };
}

describe("library actions", () => {
  it("moves to the Trash with an Undo that brings the very recording back", async () => {
    const { fake, names } = setUp();
    await userEvent.click(screen.getByRole("button", { name: "Delete Beta" }));
    expect((await screen.findByRole("status")).textContent).toBe("Moved to Trash: BetaUndo");
    expect(names()).toEqual(["Alpha", "Gamma"]);

    await userEvent.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() => expect(names()).toEqual(["Alpha", "Gamma", "Beta"]));
    expect(fake.argsOf("restore_recording")).toEqual([{ folder: FOLDER, id: "b" }]);
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("takes the Undo away after a few seconds", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    setUp();
    await userEvent.click(screen.getByRole("button", { name: "Delete Alpha" }));
    await screen.findByRole("status");
    await act(() => vi.advanceTimersByTimeAsync(UNDO_WINDOW_MS));
    expect(screen.queryByRole("button", { name: "Undo" })).toBeNull();
  });

  it("a double click deletes one recording, never the row that slides under the pointer", async () => {
    // The page's clock stands still unless the test moves it: a slow machine must not stretch the half second.
    vi.useFakeTimers({ toFake: ["performance"] });
    const { deleteRecording, names } = setUp();
    const button = screen.getByRole("button", { name: "Delete Alpha" });
    await userEvent.dblClick(button);
    // The next row's button is where the first one was; a press right after still belongs to the double click.
    await userEvent.click(screen.getByRole("button", { name: "Delete Beta" }));
    expect(deleteRecording).toHaveBeenCalledTimes(1);
    expect(names()).toEqual(["Beta", "Gamma"]);

    vi.advanceTimersByTime(REPEAT_PRESS_MS);
    await userEvent.click(screen.getByRole("button", { name: "Delete Beta" }));
    expect(deleteRecording).toHaveBeenCalledTimes(2);
  });

  it("asks before deleting for good when no Trash can take the file, and keeps it on no", async () => {
    const { fake, names } = setUp({ trashAvailable: false });
    await userEvent.click(screen.getByRole("button", { name: "Delete Alpha" }));
    expect(await screen.findByRole("alertdialog", { name: "Delete for good?" })).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Keep it" }));
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(names()).toEqual(["Alpha", "Beta", "Gamma"]);

    await new Promise((resolve) => setTimeout(resolve, REPEAT_PRESS_MS));
    await userEvent.click(screen.getByRole("button", { name: "Delete Alpha" }));
    await userEvent.click(await screen.findByRole("button", { name: "Delete for good" }));
    await waitFor(() => expect(names()).toEqual(["Beta", "Gamma"]));
    expect(fake.argsOf("delete_recording_for_good")).toEqual([{ folder: FOLDER, id: "a" }]);
  });

  it("renames the shown recording in place; Escape keeps the old name", async () => {
    const { fake, names } = setUp();
    await userEvent.click(screen.getByRole("button", { name: "Rename Alpha" }));
    await userEvent.keyboard("{Escape}");
    expect(fake.argsOf("rename_recording")).toEqual([]);

    await userEvent.click(screen.getByRole("button", { name: "Rename Alpha" }));
    const field = screen.getByRole("textbox", { name: "Recording name" });
    await userEvent.clear(field);
    await userEvent.type(field, "Quarterly demo{Enter}");
    await waitFor(() => expect(names()[0]).toBe("Quarterly demo"));
    expect(fake.argsOf("rename_recording")).toEqual([{ folder: FOLDER, id: "a", name: "Quarterly demo" }]);
  });
});
