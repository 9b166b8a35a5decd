// @vitest-environment node
import { describe, expect, it } from "vitest";
import { pageWithinList } from "./pageWithinList";

describe("pageWithinList", () => {
  it.each<[number, number | undefined, number]>([
    [3, 2, 2],
    [3, 3, 3],
    [1, 0, 1],
    [4, 0, 4],
    [2, undefined, 2],
    [1, 5, 1],
  ])("page %i with %s pages in the answer shows page %i", (current, total, shown) => {
    expect(pageWithinList(current, total)).toBe(shown);
  });
});
