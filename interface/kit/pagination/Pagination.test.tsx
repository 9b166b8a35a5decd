// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../localization";
import { Pagination } from "./Pagination";

function pageButtons() {
  return screen.getAllByRole("button").filter((button) => /^\d+$/.test(button.textContent ?? ""));
}

function shownPages() {
  return pageButtons().map((button) => Number(button.textContent));
}

function currentPage() {
  return pageButtons()
    .filter((button) => button.getAttribute("aria-current") === "page")
    .map((button) => Number(button.textContent));
}

afterAll(() => changeLanguage("en"));

describe("Pagination", () => {
  // prettier-ignore
  it.each<[string, number, number, number | undefined, number[], string | null, string | null]>([
    ["2 pages, first", 1, 2, 15, [1, 2], "Showing 1 to 10 of 15 items", "عرض 1 إلى 10 من 15 عنصر"],
    ["2 pages, last", 2, 2, 15, [1, 2], "Showing 11 to 15 of 15 items", "عرض 11 إلى 15 من 15 عنصر"],
    ["5 pages, first", 1, 5, 45, [1, 2, 3, 4, 5], "Showing 1 to 10 of 45 items", "عرض 1 إلى 10 من 45 عنصر"],
    ["5 pages, middle", 3, 5, 45, [1, 2, 3, 4, 5], "Showing 21 to 30 of 45 items", "عرض 21 إلى 30 من 45 عنصر"],
    ["5 pages, last", 5, 5, 45, [1, 2, 3, 4, 5], "Showing 41 to 45 of 45 items", "عرض 41 إلى 45 من 45 عنصر"],
    ["6 pages, first", 1, 6, 60, [1, 2, 3, 4, 5], "Showing 1 to 10 of 60 items", "عرض 1 إلى 10 من 60 عنصر"],
    ["6 pages, middle", 4, 6, 60, [2, 3, 4, 5, 6], "Showing 31 to 40 of 60 items", "عرض 31 إلى 40 من 60 عنصر"],
    ["6 pages, last", 6, 6, 60, [2, 3, 4, 5, 6], "Showing 51 to 60 of 60 items", "عرض 51 إلى 60 من 60 عنصر"],
    ["7 pages, first", 1, 7, 61, [1, 2, 3, 4, 5], "Showing 1 to 10 of 61 items", "عرض 1 إلى 10 من 61 عنصر"],
    ["7 pages, middle", 4, 7, 61, [2, 3, 4, 5, 6], "Showing 31 to 40 of 61 items", "عرض 31 إلى 40 من 61 عنصر"],
    ["7 pages, last", 7, 7, 61, [3, 4, 5, 6, 7], "Showing 61 to 61 of 61 items", "عرض 61 إلى 61 من 61 عنصر"],
    ["20 pages, first", 1, 20, 200, [1, 2, 3, 4, 5], "Showing 1 to 10 of 200 items", "عرض 1 إلى 10 من 200 عنصر"],
    ["20 pages, middle", 10, 20, 200, [8, 9, 10, 11, 12], "Showing 91 to 100 of 200 items", "عرض 91 إلى 100 من 200 عنصر"],
    ["20 pages, second to last", 19, 20, 200, [16, 17, 18, 19, 20], "Showing 181 to 190 of 200 items", "عرض 181 إلى 190 من 200 عنصر"],
    ["20 pages, last", 20, 20, 200, [16, 17, 18, 19, 20], "Showing 191 to 200 of 200 items", "عرض 191 إلى 200 من 200 عنصر"],
    ["no item count", 2, 3, undefined, [1, 2, 3], null, null],
    ["an item count of 0", 2, 3, 0, [1, 2, 3], null, null],
    // The last row of the last page was deleted: the screen is about to step back, and meanwhile says nothing untrue.
    ["a page past the last item", 3, 2, 20, [1, 2], null, null],
  ])("%s", async (_name, page, totalPages, totalItems, window, english, arabic) => {
    for (const [language, summary] of [["en", english], ["ar", arabic]] as const) {
      await act(() => changeLanguage(language));
      const { container, unmount } = render(
        <Pagination currentPage={page} totalPages={totalPages} totalItems={totalItems} onPageChange={() => undefined} />,
      );
      expect(shownPages()).toEqual(window);
      expect(currentPage()).toEqual(window.includes(page) ? [page] : []);
      expect(container.querySelector("p")?.textContent ?? null).toBe(summary);
      expect(container.textContent).not.toMatch(/21 to 20|21 إلى 20/);
      unmount();
    }
  });

  it.each([
    ["1 page", 1, 8],
    ["0 pages", 0, 0],
  ])("draws nothing at all with %s", (_name, totalPages, totalItems) => {
    const { container } = render(
      <Pagination currentPage={1} totalPages={totalPages} totalItems={totalItems} onPageChange={() => undefined} />,
    );
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    ["missing", undefined, "Showing 11 to 20 of 45 items"],
    ["0", 0, "Showing 11 to 20 of 45 items"],
    ["25", 25, "Showing 26 to 45 of 45 items"],
  ])("counts a page size given as %s", async (_name, pageSize, summary) => {
    await act(() => changeLanguage("en"));
    render(
      <Pagination currentPage={2} totalPages={5} totalItems={45} pageSize={pageSize} onPageChange={() => undefined} />,
    );
    expect(screen.getByText(summary)).toBeInTheDocument();
  });

  it("asks for the page the user picks, by pointer or keyboard, and never for one outside the list", async () => {
    await act(() => changeLanguage("en"));
    const user = userEvent.setup();
    const onPageChange = vi.fn();
    const { rerender } = render(
      <Pagination currentPage={1} totalPages={3} totalItems={25} onPageChange={onPageChange} />,
    );

    expect(screen.getByRole("button", { name: "Previous page" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Previous page" }));
    await user.click(screen.getByRole("button", { name: "Go to page 3" }));
    await user.click(screen.getByRole("button", { name: "Go to page 1" }));
    await user.click(screen.getByRole("button", { name: "Next page" }));
    expect(onPageChange.mock.calls).toEqual([[3], [1], [2]]);

    onPageChange.mockClear();
    rerender(<Pagination currentPage={3} totalPages={3} totalItems={25} onPageChange={onPageChange} />);
    expect(screen.getByRole("button", { name: "Next page" })).toBeDisabled();
    screen.getByRole("button", { name: "Go to page 2" }).focus();
    await user.keyboard("{Enter}");
    await user.tab({ shift: true });
    await user.keyboard(" ");
    expect(onPageChange.mock.calls).toEqual([[2], [1]]);
  });

  it.each([
    ["en", "ltr", "Previous page", "Next page", "Go to page 2", ["chevron-left", "chevron-right"]],
    ["ar", "rtl", "الصفحة السابقة", "الصفحة التالية", "انتقل إلى الصفحة 2", ["chevron-right", "chevron-left"]],
  ])(
    "in %s runs %s with its arrows pointing along the line",
    async (language, direction, previous, next, current, arrows) => {
      await act(() => changeLanguage(language));
      const { container } = render(
        <Pagination currentPage={2} totalPages={3} totalItems={25} onPageChange={() => undefined} />,
      );
      expect(container.firstElementChild).toHaveAttribute("dir", direction);
      const icons = [previous, next].map((name) =>
        screen.getByRole("button", { name }).querySelector("svg")?.getAttribute("class"),
      );
      expect(icons[0]).toContain(`lucide-${arrows[0]}`);
      expect(icons[1]).toContain(`lucide-${arrows[1]}`);
      expect(screen.getByRole("button", { name: current })).toHaveAttribute("aria-current", "page");
    },
  );
});
