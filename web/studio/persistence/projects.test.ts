import { createProject } from "../model/project";
import { makeSegment } from "../model/testing/fixtures";
import { PROJECT_STORE, runTransaction } from "./database";
import { loadOrCreateProject, readProject, saveProject } from "./projects";
import { freshIndexedDbForEachTest } from "./testing";

freshIndexedDbForEachTest();

const chapters = [{ id: "c", label: "Mark", time: 75, timestamp: "01:15" }];

describe("load-or-create", () => {
  it("creates and saves a project over the listed duration the first time, and returns it unchanged later", async () => {
    const created = await loadOrCreateProject("rec", 65, chapters);
    expect(created.segments?.map((s) => [s.start, s.end])).toEqual([[0, 65]]);
    expect(created.chapters).toEqual(chapters);
    expect(await readProject("rec")).toEqual(created);

    const again = await loadOrCreateProject("rec", 99, []);
    expect(again).toEqual(created);
  });

  it("replaces a stored project whose segment list is empty with a new saved one", async () => {
    await saveProject({ ...createProject("rec", 10), segments: [] });
    const replaced = await loadOrCreateProject("rec", 10, []);
    expect(replaced.segments).toHaveLength(1);
    expect((await readProject("rec"))?.segments).toHaveLength(1);
  });

  it("returns an older record as it is stored, leaving normalisation to the caller", async () => {
    const old = { recordingId: "rec", segments: [makeSegment(0, 5)] };
    await runTransaction(PROJECT_STORE, "readwrite", (store) => store.put(old));
    expect(await loadOrCreateProject("rec", 10, [])).toEqual(old);
  });

  it("stamps a save with the time of the write", async () => {
    await saveProject({ ...createProject("rec", 10), updatedAt: 1 }, 1234);
    expect((await readProject("rec"))?.updatedAt).toBe(1234);
  });

  it("reads nothing for an unknown recording", async () => {
    expect(await readProject("never")).toBeNull();
  });
});
