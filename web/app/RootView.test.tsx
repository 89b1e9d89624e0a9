import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { renderToStaticMarkup } from "react-dom/server";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DEFAULT_BUBBLE_STATUS } from "../recorder/bubble/bubbleView";
import { RECORDING_STATUS_EVENT } from "../recorder/protocol/types";
import { RootView } from "./RootView";
import { THEME_STORAGE_KEY } from "../platform/theme";
import { installFakeBridge, uninstallFakeBridge } from "../platform/testing/fakeBridge";

const root = document.documentElement;

/** The commands the main page asks for, answered with an empty save folder. */
const MAIN_COMMANDS = {
  get_default_save_folder: () => "/home/ana/Videos/Mirelo",
  list_recordings: () => [],
  get_platform: () => "linux",
};

beforeEach(() => {
  root.setAttribute("data-theme", "light");
  root.removeAttribute("data-aux-window");
});

afterEach(() => {
  uninstallFakeBridge();
  window.localStorage.clear();
});

describe("page by window label", () => {
  it.each([
    ["main", "main"],
    ["settings", "main"],
    ["control-pill", "control-pill"],
    ["bubble-preview", "bubble-preview"],
  ])("label %s shows the %s page", async (label, page) => {
    installFakeBridge({ label, commands: MAIN_COMMANDS });
    const { container } = render(<RootView />);
    const showsMain = page === "main";

    expect(screen.queryByText("Kavio") !== null).toBe(showsMain);
    expect(container.querySelector(".control-pill-page") !== null).toBe(page === "control-pill");
    expect(root.getAttribute("data-aux-window")).toBe(showsMain ? null : "true");
    if (showsMain) await screen.findByText("Choose what to record");
  });

  it("shows the main page in an ordinary browser", () => {
    render(<RootView />);
    screen.getByText("Kavio");
    expect(root.hasAttribute("data-aux-window")).toBe(false);
  });

  it("draws nothing before the label is known", () => {
    installFakeBridge({ label: "main", commands: MAIN_COMMANDS });
    expect(renderToStaticMarkup(<RootView />)).toBe("");
  });

  it("clears a leftover auxiliary mark in the main window", async () => {
    root.setAttribute("data-aux-window", "true");
    installFakeBridge({ label: "main", commands: MAIN_COMMANDS });
    render(<RootView />);
    expect(root.hasAttribute("data-aux-window")).toBe(false);
    await screen.findByText("Choose what to record");
  });

  it.each(["control-pill", "bubble-preview"])("%s loses its auxiliary mark when torn down", (label) => {
    installFakeBridge({ label });
    const { unmount } = render(<RootView />);
    expect(root.getAttribute("data-aux-window")).toBe("true");
    unmount();
    expect(root.hasAttribute("data-aux-window")).toBe(false);
  });

  it.each([
    ["control-pill", "dark"],
    ["bubble-preview", "light"],
  ])("%s keeps its fixed %s look whatever is stored", async (label, theme) => {
    window.localStorage.setItem(THEME_STORAGE_KEY, theme === "dark" ? "light" : "dark");
    const { bridge } = installFakeBridge({ label });
    const { container } = render(<RootView />);
    // The bubble window draws only while a bubble is wanted; preparing keeps its camera closed.
    await act(() => bridge.emit(RECORDING_STATUS_EVENT, { ...DEFAULT_BUBBLE_STATUS, showRecordingHub: true }));
    const page = container.querySelector(".control-pill-page, .bubble-hub-window");
    expect(page?.getAttribute("data-theme")).toBe(theme);
    expect(root.getAttribute("data-theme")).toBe("light");
    expect(window.localStorage.getItem(THEME_STORAGE_KEY)).toBe(theme === "dark" ? "light" : "dark");
  });
});

describe("main window theme", () => {
  function mainRoot(container: HTMLElement) {
    return container.querySelector(".app-root");
  }

  it.each(["DARK", "blue"])("a stored %s reads as light and is rewritten as light", (stored) => {
    window.localStorage.setItem(THEME_STORAGE_KEY, stored);
    const { container } = render(<RootView />);

    const toggle = screen.getByRole("button", { name: "Switch to dark theme" });
    expect(toggle.getAttribute("title")).toBe("Dark theme");
    expect(toggle.getAttribute("data-mode")).toBe("light");
    expect(mainRoot(container)?.getAttribute("data-theme")).toBe("light");
    expect(window.localStorage.getItem(THEME_STORAGE_KEY)).toBe("light");
  });

  it("pressing the toggle stores dark and turns the whole window dark at once", async () => {
    window.localStorage.setItem(THEME_STORAGE_KEY, "blue");
    const { container } = render(<RootView />);

    await userEvent.click(screen.getByRole("button", { name: "Switch to dark theme" }));

    expect(window.localStorage.getItem(THEME_STORAGE_KEY)).toBe("dark");
    expect(root.getAttribute("data-theme")).toBe("dark");
    expect(mainRoot(container)?.getAttribute("data-theme")).toBe("dark");
    const toggle = screen.getByRole("button", { name: "Switch to light theme" });
    expect(toggle.getAttribute("title")).toBe("Light theme");
    expect(toggle.getAttribute("data-mode")).toBe("dark");
  });

  it("starts dark from a stored dark and flips back to light", async () => {
    window.localStorage.setItem(THEME_STORAGE_KEY, "dark");
    const { container } = render(<RootView />);
    expect(root.getAttribute("data-theme")).toBe("dark");

    await userEvent.click(screen.getByRole("button", { name: "Switch to light theme" }));

    expect(window.localStorage.getItem(THEME_STORAGE_KEY)).toBe("light");
    expect(root.getAttribute("data-theme")).toBe("light");
    expect(mainRoot(container)?.getAttribute("data-theme")).toBe("light");
  });
});
