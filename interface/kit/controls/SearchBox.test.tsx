// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../localization";
import { SearchBox } from "./SearchBox";

// Records whether each submit that reached the window had been stopped, as a browser would see it.
const submits: boolean[] = [];
const recordSubmit = (event: Event) => submits.push(event.defaultPrevented);

beforeEach(async () => {
  await act(() => changeLanguage("en"));
  submits.length = 0;
  window.addEventListener("submit", recordSubmit);
});
afterEach(() => window.removeEventListener("submit", recordSubmit));
afterAll(() => changeLanguage("en"));

describe("SearchBox", () => {
  it("reports every change at once and untrimmed, including the text emptied again", async () => {
    const user = userEvent.setup();
    const onSearch = vi.fn();
    render(<SearchBox placeholder="Search emergency rooms..." onSearch={onSearch} />);
    const field = screen.getByRole("textbox", { name: "Search emergency rooms..." });
    await user.type(field, " a ");
    await user.clear(field);
    expect(onSearch.mock.calls.map(([text]) => text)).toEqual([" ", " a", " a ", ""]);
    expect(field).toHaveValue("");
  });

  it.each([
    ["Enter in the field", async (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Enter}")],
    [
      "the magnifier button",
      async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole("button", { name: "Search" })),
    ],
  ])("%s reports the current text again and never submits the page", async (_name, submit) => {
    const user = userEvent.setup();
    const onSearch = vi.fn();
    render(<SearchBox onSearch={onSearch} />);
    await user.type(screen.getByRole("textbox", { name: "Search..." }), "ab");
    onSearch.mockClear();
    await submit(user);
    expect(onSearch).toHaveBeenCalledExactlyOnceWith("ab");
    expect(submits).toEqual([true]);
  });

  it("starts empty and keeps its own text while its owner re-renders", async () => {
    const user = userEvent.setup();
    const { rerender } = render(<SearchBox onSearch={() => undefined} />);
    const field = screen.getByRole("textbox");
    expect(field).toHaveValue("");
    await user.type(field, "north");
    rerender(<SearchBox onSearch={() => undefined} className="max-w-[250px]" />);
    expect(screen.getByRole("textbox")).toHaveValue("north");
    expect(screen.getByRole("search")).toHaveClass("max-w-[250px]");
  });

  it.each([
    ["en", "ltr", "Search"],
    ["ar", "rtl", "بحث"],
  ])("in %s runs %s, its magnifier named in that language", async (language, direction, name) => {
    await act(() => changeLanguage(language));
    render(<SearchBox onSearch={() => undefined} />);
    expect(screen.getByRole("search")).toHaveAttribute("dir", direction);
    expect(screen.getByRole("button", { name })).toHaveAttribute("type", "submit");
  });
});
