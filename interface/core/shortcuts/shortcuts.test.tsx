// @vitest-environment jsdom
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { changeLanguage } from "../../kit/localization";
import { shortcutFor, type KeyPress } from "./shortcutKeys";
import { ShortcutsProvider, useShortcut } from "./ShortcutsProvider";

afterEach(() => act(() => changeLanguage("en")));

function pressOn(target: Element, press: Partial<KeyPress>): KeyPress {
  return {
    key: "",
    code: "",
    ctrlKey: false,
    altKey: false,
    metaKey: false,
    shiftKey: false,
    defaultPrevented: false,
    target,
    ...press,
  };
}

// Each case builds the page around the key press: the focused element is the press's target.
function page(html: string) {
  document.body.innerHTML = html;
  return document.querySelector("[data-target]") ?? document.body;
}

describe("which key press is a shortcut", () => {
  it.each<[string, string, Partial<KeyPress>, string | undefined]>([
    ["/ on the page", "<button data-target>x</button>", { key: "/", code: "Slash" }, "search"],
    ["n on the page", "<div></div>", { key: "n", code: "KeyN" }, "create"],
    ["? (Shift+/) on the page", "<div></div>", { key: "?", code: "Slash", shiftKey: true }, "help"],
    ["/ on an Arabic layout", "<div></div>", { key: "ظ", code: "Slash" }, "search"],
    ["n on an Arabic layout", "<div></div>", { key: "ى", code: "KeyN" }, "create"],
    ["? on an Arabic layout", "<div></div>", { key: "؟", code: "Slash", shiftKey: true }, "help"],
    ["N with Shift", "<div></div>", { key: "N", code: "KeyN", shiftKey: true }, undefined],
    ["another letter", "<div></div>", { key: "m", code: "KeyM" }, undefined],
    ["a Latin letter that the n key types on another layout", "<div></div>", { key: "b", code: "KeyN" }, undefined],
    ["a key named like an object's own property", "<div></div>", { key: "toString" }, undefined],
  ])("%s", (_, html, press, expected) => {
    expect(shortcutFor(pressOn(page(html), press), document)).toBe(expected);
  });

  it.each<[string, string, Partial<KeyPress>]>([
    ["typing in a text field", "<input data-target>", { key: "n", code: "KeyN" }],
    ["typing in a search field", '<input type="search" data-target>', { key: "/", code: "Slash" }],
    ["typing in a text area", "<textarea data-target></textarea>", { key: "?", shiftKey: true }],
    ["in a native select", "<select data-target><option>a</option></select>", { key: "n", code: "KeyN" }],
    ["inside editable text", '<div contenteditable="true"><b data-target>x</b></div>', { key: "/", code: "Slash" }],
    [
      "on a select's trigger, which seeks options by letter",
      '<button role="combobox" data-target></button>',
      { key: "n" },
    ],
    ["on an open list's option", '<div role="listbox"><div role="option" data-target>n</div></div>', { key: "n" }],
    ["with Ctrl held", "<div></div>", { key: "n", code: "KeyN", ctrlKey: true }],
    ["with Alt held", "<div></div>", { key: "/", code: "Slash", altKey: true }],
    ["with Meta held", "<div></div>", { key: "?", code: "Slash", shiftKey: true, metaKey: true }],
    ["while a dialog is open", '<div role="dialog"><button data-target>x</button></div>', { key: "n" }],
    ["while a confirmation is open", '<div role="alertdialog"></div>', { key: "/", code: "Slash" }],
    ["when something else already handled it", "<div></div>", { key: "/", defaultPrevented: true }],
  ])("none %s", (_, html, press) => {
    expect(shortcutFor(pressOn(page(html), press), document)).toBeUndefined();
  });

  it("counts editable text that is switched off as the page", () => {
    const target = page('<div contenteditable="false"><b data-target>x</b></div>');
    expect(shortcutFor(pressOn(target, { key: "n", code: "KeyN" }), document)).toBe("create");
  });
});

/** A list screen in small: a search box and a create dialog that it opens itself. */
function ListScreen({ withCreate = true }: { withCreate?: boolean }) {
  const field = useRef<HTMLInputElement>(null);
  useShortcut("search", () => field.current?.focus());
  return (
    <>
      <button type="button">Before</button>
      <input ref={field} aria-label="Search accounts" />
      {withCreate && <CreateDialog />}
    </>
  );
}

function CreateDialog() {
  const [open, setOpen] = useState(false);
  useShortcut("create", () => setOpen(true));
  return open ? (
    <div role="dialog" aria-label="New account">
      <input aria-label="Name" />
    </div>
  ) : null;
}

describe("the shortcuts in a workspace", () => {
  it("focuses the search box on / without typing the slash into it", async () => {
    const user = userEvent.setup();
    render(
      <ShortcutsProvider>
        <ListScreen />
      </ShortcutsProvider>,
    );
    await user.keyboard("/");
    const field = screen.getByRole("textbox", { name: "Search accounts" });
    expect(field).toHaveFocus();
    expect(field).toHaveValue("");
    // Now typing: the same keys are text.
    await user.keyboard("n/");
    expect(field).toHaveValue("n/");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("opens the screen's create dialog on n, and then the keys are the dialog's", async () => {
    const user = userEvent.setup();
    render(
      <ShortcutsProvider>
        <ListScreen />
      </ShortcutsProvider>,
    );
    screen.getByRole("button", { name: "Before" }).focus();
    await user.keyboard("n");
    expect(screen.getByRole("dialog", { name: "New account" })).toBeInTheDocument();
    await user.keyboard("/");
    expect(screen.getByRole("textbox", { name: "Search accounts" })).not.toHaveFocus();
  });

  it("does nothing for a key whose screen is gone, and nothing outside a workspace", async () => {
    const user = userEvent.setup();
    const { rerender } = render(
      <ShortcutsProvider>
        <ListScreen withCreate={true} />
      </ShortcutsProvider>,
    );
    rerender(
      <ShortcutsProvider>
        <ListScreen withCreate={false} />
      </ShortcutsProvider>,
    );
    await user.keyboard("n");
    expect(screen.queryByRole("dialog")).toBeNull();

    rerender(<ListScreen />);
    await user.keyboard("/");
    expect(screen.getByRole("textbox", { name: "Search accounts" })).not.toHaveFocus();
  });

  it.each([
    ["en", "Keyboard shortcuts", ["Go to the search box", "Open the create form", "Show this list of shortcuts"]],
    ["ar", "اختصارات لوحة المفاتيح", ["الانتقال إلى مربع البحث", "فتح نموذج الإنشاء", "عرض قائمة الاختصارات هذه"]],
  ])("lists the screen's shortcuts on ? in the interface language (%s)", async (language, title, texts) => {
    await act(() => changeLanguage(language));
    const user = userEvent.setup();
    render(
      <ShortcutsProvider>
        <ListScreen />
      </ShortcutsProvider>,
    );
    const opener = screen.getByRole("button", { name: "Before" });
    opener.focus();
    await user.keyboard("?");
    const dialog = await screen.findByRole("dialog", { name: title });
    expect(dialog).toHaveAttribute("dir", language === "ar" ? "rtl" : "ltr");
    const terms = within(dialog)
      .getAllByRole("term")
      .map((term) => term.textContent);
    const definitions = within(dialog)
      .getAllByRole("definition")
      .map((definition) => definition.textContent);
    expect(terms).toEqual(["/", "n", "?"]);
    expect(definitions).toEqual(texts);
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await waitFor(() => expect(opener).toHaveFocus());
  });

  it("lists only the shortcuts that act on the screen shown", async () => {
    const user = userEvent.setup();
    render(
      <ShortcutsProvider>
        <ListScreen withCreate={false} />
      </ShortcutsProvider>,
    );
    await user.keyboard("?");
    const dialog = await screen.findByRole("dialog", { name: "Keyboard shortcuts" });
    expect(
      within(dialog)
        .getAllByRole("term")
        .map((term) => term.textContent),
    ).toEqual(["/", "?"]);
  });
});
