import { CircleAlert } from "lucide-react";

/** The controller's latest failure, above the screen, until the controller clears it. */
export function ErrorBanner({ message }: { message: string }) {
  return (
    <div className="app-error-banner" role="alert">
      <CircleAlert size={16} aria-hidden="true" />
      {message}
    </div>
  );
}
