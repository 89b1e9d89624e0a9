import { BookOpen, Circle, Clapperboard, Film, Info, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { openProductLink, PRODUCT_LINKS } from "../../ui/productLinks";
import type { MainScreen } from "./mainScreens";

type MainNavigationProps = {
  screen: MainScreen;
  recordingCount: number;
  disabled: boolean;
  /** Narrow windows show icons only and drop the secondary buttons. */
  compact: boolean;
  onNavigate: (screen: MainScreen) => void;
};

type NavigationButtonProps = {
  icon: LucideIcon;
  label: string;
  accessibleLabel?: string;
  current?: boolean;
  disabled: boolean;
  compact: boolean;
  onClick: () => void;
  children?: ReactNode;
};

function NavigationButton({
  icon: Icon,
  label,
  accessibleLabel,
  current = false,
  disabled,
  compact,
  onClick,
  children,
}: NavigationButtonProps) {
  return (
    <button
      type="button"
      className={`main-nav-button${current ? " main-nav-button--current" : ""}`}
      aria-current={current ? "page" : undefined}
      aria-label={accessibleLabel ?? (compact ? label : undefined)}
      title={compact ? label : undefined}
      disabled={disabled}
      data-no-drag
      onClick={onClick}
    >
      {Icon === Circle ? (
        <Icon size={11} aria-hidden="true" fill="currentColor" />
      ) : (
        <Icon size={15} aria-hidden="true" />
      )}
      {!compact && <span className="main-nav-label">{label}</span>}
      {children}
    </button>
  );
}

/** The header's screen switcher; a recording in progress locks every screen button. */
export function MainNavigation({ screen, recordingCount, disabled, compact, onNavigate }: MainNavigationProps) {
  const screenButton = (target: MainScreen) => ({
    current: screen === target,
    disabled,
    compact,
    onClick: () => onNavigate(target),
  });
  return (
    <nav className="main-nav" aria-label="Main navigation">
      <NavigationButton icon={Circle} label="Record" {...screenButton("record")} />
      <NavigationButton
        icon={Film}
        label="Recordings"
        accessibleLabel={recordingCount > 0 ? `Recordings, ${recordingCount}` : compact ? "Recordings" : undefined}
        {...screenButton("recordings")}
      >
        {recordingCount > 0 && (
          <span className="main-nav-badge" aria-hidden="true">
            {recordingCount}
          </span>
        )}
      </NavigationButton>
      <NavigationButton icon={Clapperboard} label="Studio" {...screenButton("studio")} />
      {!compact && (
        <>
          <NavigationButton
            icon={BookOpen}
            label="Docs"
            disabled={false}
            compact={compact}
            onClick={() => openProductLink(PRODUCT_LINKS.docs)}
          />
          <NavigationButton icon={Info} label="About" {...screenButton("about")} />
        </>
      )}
    </nav>
  );
}
