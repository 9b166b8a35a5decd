// @vitest-environment jsdom
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useNavigate } from "react-router";
import { describe, expect, it } from "vitest";
import { NavLink } from "./NavLink";

// Like the real screens, each route draws its own sidebar, so its links are new elements.
function Sidebar({ screen: name, other }: { screen: string; other: string }) {
  const navigate = useNavigate();
  return (
    <>
      <nav aria-label={name}>
        <NavLink to="/first">First</NavLink>
        <NavLink to="/second">Second</NavLink>
      </nav>
      <button type="button" onClick={() => void navigate(other)}>{`Go to ${other}`}</button>
    </>
  );
}

function renderAt(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/first" element={<Sidebar key="first" screen="first screen" other="/second" />} />
        <Route path="/second" element={<Sidebar key="second" screen="second screen" other="/first" />} />
      </Routes>
    </MemoryRouter>,
  );
}

describe("a navigation entry followed from the keyboard", () => {
  it("keeps the focus on the same entry of the next screen's sidebar", async () => {
    const user = userEvent.setup();
    renderAt("/first");
    screen.getByRole("link", { name: "Second" }).focus();
    await user.keyboard("{Enter}");
    await screen.findByRole("navigation", { name: "second screen" });
    await waitFor(() => expect(screen.getByRole("link", { name: "Second" })).toHaveFocus());
    expect(screen.getByRole("link", { name: "Second" })).toHaveAttribute("aria-current", "page");
  });

  it("takes no focus on a screen reached some other way, even after its own entry was pressed", async () => {
    const user = userEvent.setup();
    renderAt("/first");
    // The shown screen's entry replaces nothing, so it leaves nothing to take back later.
    screen.getByRole("link", { name: "First" }).focus();
    await user.keyboard("{Enter}");
    screen.getByRole("button", { name: "Go to /second" }).focus();
    await user.keyboard("{Enter}");
    await screen.findByRole("navigation", { name: "second screen" });
    expect(document.body).toHaveFocus();
  });
});
