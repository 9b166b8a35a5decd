// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Button, buttonVariantNames } from "./Button";

describe("Button", () => {
  it("gives way to a caller's size: a square given by the caller replaces the variant's own", () => {
    render(
      <Button variant="error-solid" size="small-icon" className="size-6">
        x
      </Button>,
    );
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toContain("size-6");
    expect(classes).not.toContain("size-8");
  });

  it.each(buttonVariantNames)("variant %s names its own palette for rest and hover", (variant) => {
    render(<Button variant={variant}>v</Button>);
    const palette = variant.startsWith("dark") || variant.startsWith("light") ? "neutral" : variant.split("-")[0];
    const className = screen.getByRole("button").className;
    // Primary text is near-black (no primary shade is dark enough to read), so a ghost shows its palette on hover only.
    if (variant !== "primary-ghost") expect(className).toMatch(new RegExp(`(^| )(bg|text|border)-${palette}-\\d+`));
    expect(className).toMatch(new RegExp(`hover:(bg|text)-${palette}-\\d+`));
    // Focus is the page-wide ring, never a variant's own.
    expect(className).not.toMatch(/focus:(ring|outline)/);
  });

  it("draws its child instead of a button when asked to", () => {
    render(
      <Button asChild variant="primary-outline">
        <a href="/home">Home</a>
      </Button>,
    );
    expect(screen.getByRole("link", { name: "Home" }).getAttribute("href")).toBe("/home");
    expect(screen.queryByRole("button")).toBeNull();
  });
});
