import type { SeenIds } from "./ArrivalsWatch";

export const SEEN_IDS_KEY_PREFIX = "tekrin-arrivals-seen:";

function readIds(text: string | null): number[] | null {
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) && value.every(Number.isInteger) ? (value as number[]) : null;
  } catch {
    return null;
  }
}

/**
 * The ids seen for one account, kept in local storage so that a restart neither announces old
 * cases again nor misses those that came while the program was closed. An entry that cannot be
 * read counts as none: the next watch records instead of announcing every waiting case.
 */
export function storedSeenIds(accountId: string, storage: () => Storage = () => window.localStorage): SeenIds {
  const key = `${SEEN_IDS_KEY_PREFIX}${accountId}`;
  let inMemory: number[] | null = null;
  return {
    read() {
      try {
        return readIds(storage().getItem(key));
      } catch {
        return inMemory;
      }
    },
    write(ids) {
      inMemory = [...ids];
      try {
        storage().setItem(key, JSON.stringify(ids));
      } catch {
        // Storage full or refused: the watch goes on from memory until the next run.
      }
    },
  };
}
