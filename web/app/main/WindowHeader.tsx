import { HeartHandshake } from "lucide-react";
import { isInShell } from "../../platform/host";
import type { Platform } from "../../platform/platform";
import { ThemeToggle } from "../../ui/ThemeToggle";
import { chromeLook, NARROW_HEADER_BELOW, PRODUCT_NAME_FROM } from "./chromeLook";
import { useRegisterHeaderActionsSlot } from "../../ui/HeaderActionsSlot";
import { MainNavigation } from "./MainNavigation";
import type { MainScreen } from "./mainScreens";
import { MoreMenu } from "./MoreMenu";
import { LogoMark } from "../../ui/LogoMark";
import { openProductLink, PRODUCT_LINKS } from "../../ui/productLinks";
import { useWindowWidth } from "../../ui/useWindowWidth";
import { useWindowDrag } from "../../platform/useWindowDrag";

type WindowHeaderProps = {
  platform: Platform | null;
  screen: MainScreen;
  recordingCount: number;
  navigationDisabled: boolean;
  onNavigate: (screen: MainScreen) => void;
};

/** The window's own title area: logo, navigation, theme switch and the screen's actions. */
export function WindowHeader({ platform, screen, recordingCount, navigationDisabled, onNavigate }: WindowHeaderProps) {
  const width = useWindowWidth();
  const narrow = width < NARROW_HEADER_BELOW;
  const inShell = isInShell();
  const look = chromeLook(platform, {
    inShell,
    navigatorPlatform: navigator.platform,
    userAgent: navigator.userAgent,
  });
  const registerSlot = useRegisterHeaderActionsSlot();
  const startWindowDrag = useWindowDrag();
  const classes = ["window-chrome"];
  if (look.mac) classes.push("window-chrome--macos");
  if (look.captionRight) classes.push("window-chrome--caption-right");

  return (
    <header className={classes.join(" ")}>
      {inShell && <div className="window-chrome-drag" onPointerDown={startWindowDrag} aria-hidden="true" />}
      <div className="window-chrome-card" data-no-drag>
        <LogoMark width={narrow ? 24 : 28} />
        {width >= PRODUCT_NAME_FROM && <span className="window-chrome-name">Kavio</span>}
        {!narrow && <span className="window-chrome-divider" aria-hidden="true" />}
        <MainNavigation
          screen={screen}
          recordingCount={recordingCount}
          disabled={navigationDisabled}
          compact={narrow}
          onNavigate={onNavigate}
        />
        {!narrow && <span className="window-chrome-divider" aria-hidden="true" />}
        <span data-no-drag className="window-chrome-theme">
          <ThemeToggle />
        </span>
        {screen === "studio" ? (
          <div ref={registerSlot} className="window-chrome-actions" data-no-drag />
        ) : (
          !narrow && (
            <button
              type="button"
              className="window-chrome-cta"
              data-no-drag
              onClick={() => openProductLink(PRODUCT_LINKS.support)}
            >
              <HeartHandshake size={15} aria-hidden="true" />
              Support
            </button>
          )
        )}
        {/* Unmounted from 720px on, which also closes a menu left open when the window widens. */}
        {narrow && (
          <MoreMenu
            aboutCurrent={screen === "about"}
            aboutDisabled={navigationDisabled}
            onAbout={() => onNavigate("about")}
          />
        )}
      </div>
    </header>
  );
}
