import { DelayedSaver } from "./delayedSaver";

describe("delayed save", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function makeSaver(write = vi.fn(async (_value: string) => {})) {
    const busy: boolean[] = [];
    const saver = new DelayedSaver<string>(write, (isBusy) => busy.push(isBusy), 350);
    return { saver, write, busy };
  }

  it("writes three edits made within 300 ms once, 350 ms after the last, with the last value", async () => {
    const { saver, write } = makeSaver();
    saver.schedule("one");
    await vi.advanceTimersByTimeAsync(150);
    saver.schedule("two");
    await vi.advanceTimersByTimeAsync(150);
    saver.schedule("three");
    await vi.advanceTimersByTimeAsync(349);
    expect(write).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(write.mock.calls).toEqual([["three"]]);
  });

  it("saves at once without letting the pending value land afterwards", async () => {
    const { saver, write } = makeSaver();
    saver.schedule("older");
    await saver.saveNow("restored");
    await vi.advanceTimersByTimeAsync(1000);
    expect(write.mock.calls).toEqual([["restored"]]);
  });

  it("cancel drops the pending value; flush writes it now", async () => {
    const { saver, write } = makeSaver();
    saver.schedule("dropped");
    saver.cancel();
    saver.schedule("kept");
    await saver.flush();
    await vi.advanceTimersByTimeAsync(1000);
    expect(write.mock.calls).toEqual([["kept"]]);
    await saver.flush();
    expect(write).toHaveBeenCalledTimes(1);
  });

  it("reports one busy period for overlapping writes and swallows failures", async () => {
    let failFirst: (reason: Error) => void = () => {};
    const write = vi
      .fn<(value: string) => Promise<void>>()
      .mockImplementationOnce(() => new Promise((_, reject) => (failFirst = reject)))
      .mockImplementationOnce(async () => {});
    const { saver, busy } = makeSaver(write);
    saver.schedule("first");
    await vi.advanceTimersByTimeAsync(350);
    const second = saver.saveNow("second");
    await second;
    expect(busy).toEqual([true]);
    failFirst(new Error("quota"));
    await saver.settled();
    expect(busy).toEqual([true, false]);
  });
});
