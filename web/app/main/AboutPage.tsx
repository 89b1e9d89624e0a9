import { ArrowUpRight, Clapperboard, Circle, HeartHandshake } from "lucide-react";
import type { ReactNode } from "react";
import { usePlatform } from "../../platform/usePlatform";
import { aboutPlatformTexts } from "./aboutTexts";
import { openProductLink, PRODUCT_LINKS } from "../../ui/productLinks";
// The front end's version has one home: its package manifest.
import { version as APP_VERSION } from "../../package.json";
import "../../ui/button.css";
import "./about-page.css";

const APP_NAME = "Kavio App";
const FORMER_NAME = "Mirelo Recorder";

type AboutPageProps = {
  recordingCount: number;
  onOpenStudio: () => void;
  onStartRecording: () => void;
  onViewRecordings: () => void;
};

function AboutSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="about-section">
      <h2 className="about-section-title">{title}</h2>
      {children}
    </section>
  );
}

function TextButton({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="about-text-button" onClick={onClick}>
      {children}
    </button>
  );
}

/** What the application is, where it saves and where its web pages are. */
export function AboutPage({ recordingCount, onOpenStudio, onStartRecording, onViewRecordings }: AboutPageProps) {
  const texts = aboutPlatformTexts(usePlatform());
  return (
    <div className="about-page">
      <header className="about-hero">
        <span className="about-version">Version {APP_VERSION}</span>
        <h1 className="about-title">About {APP_NAME}</h1>
        <p className="about-subtitle">
          A focused desktop recorder for screen, window, or webcam — with every file staying on this computer.
        </p>
      </header>

      <AboutSection title="Support this work">
        <p>
          Kavio is free on purpose — no account, no subscription, no uploads. A contribution helps cover hosting, docs,
          and desktop signing. Support is optional and never unlocks features.
        </p>
        <button
          type="button"
          className="ui-button ui-button--accent-soft"
          onClick={() => openProductLink(PRODUCT_LINKS.support)}
        >
          <HeartHandshake size={15} aria-hidden="true" />
          Support this work
          <ArrowUpRight size={14} aria-hidden="true" />
        </button>
      </AboutSection>

      <AboutSection title="Kavio Studio">
        <p>
          Trim, captions, overlays, and export — on the recordings already saved on this computer. Export writes a new
          file and leaves the original untouched.
        </p>
        <button type="button" className="ui-button" onClick={onOpenStudio}>
          <Clapperboard size={15} aria-hidden="true" />
          Open Studio
        </button>
      </AboutSection>

      <AboutSection title="How recording works">
        <p>
          Modes, the presenter bubble, chapters, hotkeys and privacy are documented on {PRODUCT_LINKS.siteName}.
          {texts.docsNote && ` ${texts.docsNote}`}
        </p>
        <TextButton onClick={() => openProductLink(PRODUCT_LINKS.docs)}>Open docs</TextButton>
      </AboutSection>

      <AboutSection title="Capture something now">
        <p>Record your screen, a window, or webcam — everything saves locally in the folder you choose.</p>
        <div className="about-actions">
          <button type="button" className="ui-button ui-button--primary" onClick={onStartRecording}>
            <Circle size={10} fill="currentColor" aria-hidden="true" />
            Start recording
          </button>
          {recordingCount > 0 && <TextButton onClick={onViewRecordings}>View recordings ({recordingCount})</TextButton>}
        </div>
      </AboutSection>

      <AboutSection title="Where Kavio lives">
        <p>
          {texts.whereItSaves} For quick captures and the web editor, use the browser version on{" "}
          {PRODUCT_LINKS.siteName}.
        </p>
        <ul className="about-platforms">
          {texts.editions.map((edition) => (
            <li key={edition.name}>
              <span className="about-platform-name">{edition.name}</span> — {edition.status}
            </li>
          ))}
          <li>
            <span className="about-platform-name">{PRODUCT_LINKS.siteName}</span> — Web companion{" "}
            <TextButton onClick={() => openProductLink(PRODUCT_LINKS.site)}>Open</TextButton>
          </li>
        </ul>
      </AboutSection>

      <AboutSection title="This project">
        <p>{texts.project.replaceAll("{app}", APP_NAME).replace("{former}", FORMER_NAME)}</p>
      </AboutSection>

      <AboutSection title="The Kavio family">
        <p>The same recorder in the browser, the Studio on the web, and the docs that cover them all.</p>
        <TextButton onClick={() => openProductLink(PRODUCT_LINKS.family)}>See the family</TextButton>
      </AboutSection>

      <AboutSection title="Who makes Kavio">
        <p>A small independent team that builds tools which keep your files on your own computer.</p>
        <TextButton onClick={() => openProductLink(PRODUCT_LINKS.maker)}>Meet the maker</TextButton>
      </AboutSection>

      <footer className="about-footer">Made by the Kavio team · {new Date().getFullYear()}</footer>
    </div>
  );
}
