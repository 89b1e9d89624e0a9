import { describe, expect, it } from "vitest";
import { navigateTo, visibleScreen, type MainScreen, type MainSelection } from "./mainScreens";

describe("navigateTo", () => {
  const on = (screen: MainScreen, selectedId: string | null = null): MainSelection => ({ screen, selectedId });

  it.each([
    ["studio clears the selection", on("recordings", "b"), "studio", false, ["a", "b"], on("studio")],
    ["recordings selects the first when none is", on("record"), "recordings", false, ["a", "b"], on("recordings", "a")],
    ["recordings keeps a selection", on("about", "b"), "recordings", false, ["a", "b"], on("recordings", "b")],
    ["recordings of an empty list selects nothing", on("record"), "recordings", false, [], on("recordings")],
    ["about keeps the selection", on("recordings", "b"), "about", false, ["a", "b"], on("about", "b")],
    ["anything is ignored while busy", on("record"), "about", true, ["a"], on("record")],
  ] as const)("%s", (_, current, screen, busy, ids, expected) => {
    expect(navigateTo(current, screen, busy, ids)).toEqual(expected);
  });
});

describe("visibleScreen", () => {
  it.each([
    ["about", false, "about"],
    ["studio", true, "record"],
    ["recordings", true, "record"],
  ] as const)("%s while busy %s shows %s", (screen, busy, shown) => {
    expect(visibleScreen(screen, busy)).toBe(shown);
  });
});
