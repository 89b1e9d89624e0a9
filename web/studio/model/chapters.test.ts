import { addChapter, removeChapter, updateChapter } from "./chapters";
import { makeProject } from "./testing/fixtures";

const project = makeProject({
  chapters: [
    { id: "a", label: "Intro", time: 2 },
    { id: "b", label: "Demo", time: 8 },
  ],
});
const order = (p: typeof project) => p.chapters.map((c) => c.id);

describe("chapters", () => {
  it("are inserted in time order, never before 0", () => {
    const added = addChapter(project, 5, "Middle");
    expect(added.chapters.map((c) => c.label)).toEqual(["Intro", "Middle", "Demo"]);
    expect(addChapter(project, -3, "Early").chapters[0]).toMatchObject({ label: "Early", time: 0 });
  });

  it("re-sort after a time change", () => {
    expect(order(updateChapter(project, "a", { time: 9 }))).toEqual(["b", "a"]);
    expect(updateChapter(project, "a", { label: "Start" }).chapters[0]).toEqual({ id: "a", label: "Start", time: 2 });
    expect(updateChapter(project, "a", { time: -1 }).chapters[0].time).toBe(0);
  });

  it("are removed by id; an unknown id changes nothing", () => {
    expect(order(removeChapter(project, "a"))).toEqual(["b"]);
    expect(removeChapter(project, "nope")).toBe(project);
    expect(updateChapter(project, "nope", { label: "x" })).toBe(project);
  });
});
