/** What one watch learned: the ids to announce, and the ids to remember for the next watch. */
export interface ArrivalsComparison {
  newIds: number[];
  remembered: number[];
}

// Enough for many pages of waiting cases; beyond it the oldest ids are let go.
export const REMEMBERED_LIMIT = 200;

/**
 * Compares the newest cases awaiting response with the ids seen before. With nothing seen yet
 * (a first watch for the account) there is nothing to announce. When the answer held every case
 * awaiting response, an id missing from it has left that status and is forgotten; otherwise it
 * may only have slid past the first page and is kept, or it would be announced again once it
 * came back up.
 */
export function compareArrivals(
  seen: readonly number[] | null,
  current: readonly number[],
  complete: boolean,
  limit = REMEMBERED_LIMIT,
): ArrivalsComparison {
  const currentIds = [...new Set(current)];
  if (seen === null) return { newIds: [], remembered: currentIds.slice(0, limit) };
  const known = new Set(seen);
  const newIds = currentIds.filter((id) => !known.has(id));
  const kept = complete ? [] : seen.filter((id) => !currentIds.includes(id));
  return { newIds, remembered: [...currentIds, ...kept].slice(0, limit) };
}
