import { formatClock, parseClock } from "./clock";

describe("formatClock", () => {
  it.each([
    [0, "00:00"],
    [-5, "00:00"],
    [59.99, "00:59"],
    [65, "01:05"],
    [3599, "59:59"],
    [3600, "1:00:00"],
    [3725.4, "1:02:05"],
    [36000, "10:00:00"],
    [Number.NaN, "00:00"],
  ])("%s s reads %s", (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });
});

describe("parseClock", () => {
  it.each([
    ["01:05", 65],
    ["00:00", 0],
    ["1:02:05", 3725],
    ["01:02:05", 3725],
    ["90:00", 5400],
    ["65", null],
    ["1:2:3:4", null],
    ["01:xx", null],
    ["01:", null],
    ["", null],
    ["1.5:00", null],
  ])("%j gives %s", (text, seconds) => {
    expect(parseClock(text)).toBe(seconds);
  });

  it("reads back what formatClock writes", () => {
    for (const seconds of [0, 7, 65, 3599, 3600, 7322]) expect(parseClock(formatClock(seconds))).toBe(seconds);
  });
});
