import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_BUBBLE_STATUS } from "../bubble/bubbleView";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import { onAppCommand, onStatusRequest, publishStatus, sendAction, sendAppCommand, subscribeStatus } from "./events";
import { APP_COMMAND_EVENT, RECORDING_ACTION_EVENT, RECORDING_STATUS_REQUEST_EVENT } from "./types";

afterEach(() => uninstallFakeBridge());

const status = { ...DEFAULT_BUBBLE_STATUS, mode: "recording" as const, elapsed: "00:42" };

describe("status subscription", () => {
  it("listens before it asks, so the answer to its own request arrives", async () => {
    installFakeBridge();
    const stopAnswering = onStatusRequest(() => void publishStatus(status));
    const received = vi.fn();
    const unsubscribe = await subscribeStatus(received);
    expect(received).toHaveBeenCalledWith(status);

    unsubscribe();
    await publishStatus(status);
    expect(received).toHaveBeenCalledTimes(1);
    stopAnswering();
  });

  it("passes on a request that cannot be sent and stops listening", async () => {
    const fake = installFakeBridge({ failingEvents: [RECORDING_STATUS_REQUEST_EVENT] });
    const received = vi.fn();
    await expect(subscribeStatus(received)).rejects.toMatch("failed");
    await fake.bridge.emit("mirelo://recording-status", status);
    expect(received).not.toHaveBeenCalled();
  });

  it("outside the host never calls the handler", async () => {
    const received = vi.fn();
    const unsubscribe = await subscribeStatus(received);
    unsubscribe();
    await expect(publishStatus(status)).resolves.toBeUndefined();
    expect(received).not.toHaveBeenCalled();
  });
});

describe("actions and commands", () => {
  it.each([
    ["finish", { action: "finish" }],
    [
      { action: "set-bubble-size", size: 0.3 },
      { action: "set-bubble-size", size: 0.3 },
    ],
  ] as const)("sends %j as %j", async (action, payload) => {
    const fake = installFakeBridge();
    await sendAction(action);
    expect(fake.emitted).toEqual([{ event: RECORDING_ACTION_EVENT, payload }]);
  });

  it("hands a command's name to its listener", async () => {
    const fake = installFakeBridge();
    const received = vi.fn();
    const stop = onAppCommand(received);
    await sendAppCommand("show-app");
    expect(fake.emitted).toEqual([{ event: APP_COMMAND_EVENT, payload: { command: "show-app" } }]);
    expect(received).toHaveBeenCalledWith("show-app");
    stop();
    await sendAppCommand("quit");
    expect(received).toHaveBeenCalledTimes(1);
  });
});
