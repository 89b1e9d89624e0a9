import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createPortal } from "react-dom";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MainThemeProvider } from "../../ui/MainTheme";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import { chromeLook } from "./chromeLook";
import { HeaderActionsSlotProvider, useHeaderActionsSlot } from "../../ui/HeaderActionsSlot";
import type { MainScreen } from "./mainScreens";
import { PRODUCT_LINKS } from "../../ui/productLinks";
import { WindowHeader } from "./WindowHeader";

const initialWidth = window.innerWidth;

afterEach(() => {
  setWidth(initialWidth);
  uninstallFakeBridge();
});

function setWidth(width: number) {
  act(() => {
    window.innerWidth = width;
    window.dispatchEvent(new Event("resize"));
  });
}

/** Stands in for the Studio: portals a button into the header slot while there is one. */
function SlotUser() {
  const slot = useHeaderActionsSlot();
  return slot ? createPortal(<button type="button">Export Video</button>, slot) : null;
}

function renderHeader({
  width = 900,
  screen: current = "record" as MainScreen,
  recordingCount = 0,
  navigationDisabled = false,
} = {}) {
  setWidth(width);
  const onNavigate = vi.fn();
  const view = render(
    <MainThemeProvider>
      <HeaderActionsSlotProvider>
        <WindowHeader
          platform="linux"
          screen={current}
          recordingCount={recordingCount}
          navigationDisabled={navigationDisabled}
          onNavigate={onNavigate}
        />
        <SlotUser />
      </HeaderActionsSlotProvider>
    </MainThemeProvider>,
  );
  return { onNavigate, ...view };
}

const nav = () => screen.getByRole("navigation", { name: "Main navigation" });
const navButtonNames = () =>
  within(nav())
    .getAllByRole("button")
    .map((button) => button.getAttribute("aria-label") ?? button.textContent);

describe("header by window width", () => {
  it("at 700px shows icons only, the More button, and no Support or dividers", () => {
    const { container } = renderHeader({ width: 700 });
    expect(navButtonNames()).toEqual(["Record", "Recordings", "Studio"]);
    expect(container.querySelectorAll(".main-nav-label")).toHaveLength(0);
    screen.getByRole("button", { name: "More" });
    expect(screen.queryByRole("button", { name: "Support" })).toBeNull();
    expect(container.querySelectorAll(".window-chrome-divider")).toHaveLength(0);
    expect(container.querySelector(".logo-mark")?.getAttribute("width")).toBe("24");
  });

  it("at 720px shows the full navigation and Support, and no More button", () => {
    const { container } = renderHeader({ width: 720 });
    expect(navButtonNames()).toEqual(["Record", "Recordings", "Studio", "Docs", "About"]);
    screen.getByRole("button", { name: "Support" });
    expect(screen.queryByRole("button", { name: "More" })).toBeNull();
    expect(container.querySelectorAll(".window-chrome-divider")).toHaveLength(2);
    expect(container.querySelector(".logo-mark")?.getAttribute("width")).toBe("28");
  });

  it.each([
    [759, false],
    [760, true],
  ])("at %ipx the product name shows: %s", (width, shown) => {
    renderHeader({ width });
    expect(screen.queryByText("Kavio") !== null).toBe(shown);
  });

  it("widening to 720px closes an open More menu, and it stays closed when narrowed again", async () => {
    renderHeader({ width: 700 });
    await userEvent.click(screen.getByRole("button", { name: "More" }));
    screen.getByRole("menu", { name: "More" });

    setWidth(720);
    expect(screen.queryByRole("menu")).toBeNull();
    setWidth(700);
    expect(screen.queryByRole("menu")).toBeNull();
    screen.getByRole("button", { name: "More" });
  });
});

describe("More menu", () => {
  async function openMenu(options: Parameters<typeof renderHeader>[0] = {}) {
    const rendered = renderHeader({ width: 700, ...options });
    await userEvent.click(screen.getByRole("button", { name: "More" }));
    return rendered;
  }

  it("names its button for what a press does and lists Docs, About and Support", async () => {
    await openMenu();
    screen.getByRole("button", { name: "Close menu" });
    const items = within(screen.getByRole("menu")).getAllByRole("menuitem");
    expect(items.map((item) => item.textContent)).toEqual(["Docs", "About", "Support"]);
  });

  it.each([
    ["Escape", async () => userEvent.keyboard("{Escape}")],
    ["a press outside", async () => fireEvent.mouseDown(document.body)],
    ["the button again", async () => userEvent.click(screen.getByRole("button", { name: "Close menu" }))],
  ])("closes on %s", async (_, close) => {
    await openMenu();
    await close();
    expect(screen.queryByRole("menu")).toBeNull();
    screen.getByRole("button", { name: "More" });
  });

  it("choosing About navigates and closes the menu", async () => {
    const { onNavigate } = await openMenu();
    await userEvent.click(screen.getByRole("menuitem", { name: "About" }));
    expect(onNavigate).toHaveBeenCalledWith("about");
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("opens the product pages through the host", async () => {
    const fake = installFakeBridge();
    await openMenu();
    await userEvent.click(screen.getByRole("menuitem", { name: "Docs" }));
    await userEvent.click(screen.getByRole("button", { name: "More" }));
    await userEvent.click(screen.getByRole("menuitem", { name: "Support" }));
    expect(fake.openedUrls).toEqual([PRODUCT_LINKS.docs, PRODUCT_LINKS.support]);
  });

  it("marks About current on the about screen and disables it during a recording", async () => {
    await openMenu({ screen: "about", navigationDisabled: true });
    const about = screen.getByRole("menuitem", { name: "About" });
    expect(about.getAttribute("aria-current")).toBe("page");
    expect((about as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("navigation", () => {
  it("disables every screen button but Docs while navigation is disabled", () => {
    renderHeader({ navigationDisabled: true, recordingCount: 2 });
    const disabled = within(nav())
      .getAllByRole("button")
      .map((button) => [button.textContent?.replace(/\d+$/, ""), (button as HTMLButtonElement).disabled]);
    expect(disabled).toEqual([
      ["Record", true],
      ["Recordings", true],
      ["Studio", true],
      ["Docs", false],
      ["About", true],
    ]);
  });

  it.each([
    [0, "Recordings", null],
    [3, "Recordings, 3", "3"],
  ])("with %i recordings the button is named %s", (count, name, badge) => {
    const { container } = renderHeader({ recordingCount: count });
    screen.getByRole("button", { name });
    expect(container.querySelector(".main-nav-badge")?.textContent ?? null).toBe(badge);
  });

  it("marks the current screen and reports the chosen one", async () => {
    const { onNavigate } = renderHeader({ screen: "recordings" });
    expect(screen.getByRole("button", { name: "Recordings" }).getAttribute("aria-current")).toBe("page");
    expect(screen.getByRole("button", { name: "Record" }).getAttribute("aria-current")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Studio" }));
    expect(onNavigate).toHaveBeenCalledWith("studio");
  });
});

describe("header actions slot", () => {
  it.each([
    ["studio", true],
    ["record", false],
  ] as const)("on the %s screen the Studio's buttons show: %s", (current, shown) => {
    renderHeader({ screen: current });
    expect(screen.queryByRole("button", { name: "Export Video" }) !== null).toBe(shown);
    expect(screen.queryByRole("button", { name: "Support" }) === null).toBe(shown);
  });

  it("goes away with the Studio screen", () => {
    const { rerender } = renderHeader({ screen: "studio" });
    rerender(
      <MainThemeProvider>
        <HeaderActionsSlotProvider>
          <WindowHeader
            platform="linux"
            screen="about"
            recordingCount={0}
            navigationDisabled={false}
            onNavigate={() => {}}
          />
          <SlotUser />
        </HeaderActionsSlotProvider>
      </MainThemeProvider>,
    );
    expect(screen.queryByRole("button", { name: "Export Video" })).toBeNull();
  });
});

describe("window-button clearance", () => {
  const mac = { navigatorPlatform: "MacIntel", userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)" };
  const windows = { navigatorPlatform: "Win32", userAgent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64)" };
  const linux = { navigatorPlatform: "Linux x86_64", userAgent: "Mozilla/5.0 (X11; Linux x86_64)" };

  it.each([
    ["macos", true, linux, { mac: true, captionRight: false }],
    ["linux", true, mac, { mac: false, captionRight: false }],
    ["windows", false, linux, { mac: false, captionRight: true }],
    [null, true, mac, { mac: true, captionRight: false }],
    [null, true, windows, { mac: false, captionRight: true }],
    [null, true, linux, { mac: false, captionRight: false }],
    [null, false, windows, { mac: false, captionRight: false }],
  ] as const)("platform %s, in host %s", (platform, inShell, environment, look) => {
    expect(chromeLook(platform, { inShell, ...environment })).toEqual(look);
  });
});
