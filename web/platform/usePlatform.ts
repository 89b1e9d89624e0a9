import { useEffect, useState } from "react";
import { getPlatform, type Platform } from "./platform";

/**
 * The platform word as component state: null until the first answer. A failed
 * answer is only logged, and the component keeps its waiting wording.
 */
export function usePlatform(): Platform | null {
  const [platform, setPlatform] = useState<Platform | null>(null);
  useEffect(() => {
    let current = true;
    getPlatform().then(
      (answer) => {
        if (current) setPlatform(answer);
      },
      (reason: unknown) => console.error("Could not tell the platform:", reason),
    );
    return () => {
      current = false;
    };
  }, []);
  return platform;
}
