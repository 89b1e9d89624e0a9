import { afterEach, describe, expect, it, vi } from "vitest";
import { NO_HOST_ERROR, currentWindowLabel, errorText, fileUrlFor, invokeHost, isInShell, openExternal } from "./host";
import { fakeFileUrl, installFakeBridge, uninstallFakeBridge } from "./testing/fakeBridge";

afterEach(() => {
  uninstallFakeBridge();
  vi.restoreAllMocks();
});

describe("outside the host", () => {
  it("is not in the shell and acts as the main window", () => {
    expect(isInShell()).toBe(false);
    expect(currentWindowLabel()).toBe("main");
  });

  it("fails host commands", async () => {
    await expect(invokeHost("list_recordings", { folder: "/x" })).rejects.toBe(NO_HOST_ERROR);
  });

  it("opens links in a new tab without opener or referrer", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternal("https://example.com/docs");
    expect(open).toHaveBeenCalledWith("https://example.com/docs", "_blank", "noopener,noreferrer");
  });

  it.each([
    ["/home/ana/Videos/Mirelo/Demo.webm", "file:///home/ana/Videos/Mirelo/Demo.webm"],
    ["C:\\Users\\ana\\Videos\\Mirelo\\Demo #1.webm", "file:///C:/Users/ana/Videos/Mirelo/Demo%20%231.webm"],
    ["/tmp/what?.webm", "file:///tmp/what%3F.webm"],
  ])("gives %s the file URL %s", (path, url) => {
    expect(fileUrlFor(path)).toBe(url);
  });
});

describe("inside the host", () => {
  it("is in the shell and reads the window's label", () => {
    installFakeBridge({ label: "bubble-preview" });
    expect(isInShell()).toBe(true);
    expect(currentWindowLabel()).toBe("bubble-preview");
  });

  it("passes command, arguments and result through", async () => {
    const fake = installFakeBridge({ commands: { get_default_save_folder: () => "C:\\Videos\\Mirelo" } });
    await expect(invokeHost("get_default_save_folder", {})).resolves.toBe("C:\\Videos\\Mirelo");
    expect(fake.invocations).toEqual([{ command: "get_default_save_folder", args: {} }]);
  });

  it("rejects with the host's error text unchanged", async () => {
    installFakeBridge({
      commands: {
        ensure_save_folder: () => {
          throw new Error("Access is denied. (os error 5)");
        },
      },
    });
    await expect(invokeHost("ensure_save_folder", { folder: "C:\\x" })).rejects.toBe("Access is denied. (os error 5)");
  });

  it("opens links with the system browser, not a tab", async () => {
    const fake = installFakeBridge();
    const open = vi.spyOn(window, "open");
    await openExternal("https://example.com/support");
    expect(fake.openedUrls).toEqual(["https://example.com/support"]);
    expect(open).not.toHaveBeenCalled();
  });

  it("asks the shell for file URLs", () => {
    installFakeBridge();
    expect(fileUrlFor("/home/ana/a b.webm")).toBe(fakeFileUrl("/home/ana/a b.webm"));
  });
});

describe("errorText", () => {
  it.each([
    ["host text", "index parse error", "index parse error"],
    ["an Error", new TypeError("Failed to fetch"), "Failed to fetch"],
    ["anything else", 42, "42"],
  ])("turns %s into text", (_kind, reason, text) => {
    expect(errorText(reason)).toBe(text);
  });
});
