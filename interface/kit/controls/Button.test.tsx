import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Button, buttonVariantNames } from "./Button";

describe("Button", () => {
  it("is a secondary-solid button of the default size unless told otherwise", () => {
    render(<Button>Save</Button>);
    const button = screen.getByRole("button", { name: "Save" });
    expect(button.className).toContain("bg-secondary-500");
    expect(button.className).toContain("h-9");
  });

  it("keeps its variant colours but loses its own size to a caller's square", () => {
    render(
      <Button variant="error-solid" size="small-icon" className="size-6">
        x
      </Button>,
    );
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toContain("size-6");
    expect(classes).not.toContain("size-8");
    expect(classes).toEqual(expect.arrayContaining(["bg-error-500", "hover:bg-error-525", "focus:ring-error-300"]));
  });

  it.each(buttonVariantNames)("variant %s names its own palette for rest, hover and focus", (variant) => {
    render(<Button variant={variant}>v</Button>);
    const palette = variant.startsWith("dark") || variant.startsWith("light") ? "neutral" : variant.split("-")[0];
    const className = screen.getByRole("button").className;
    expect(className).toMatch(new RegExp(`(^| )(bg|text|border)-${palette}-\\d+`));
    expect(className).toMatch(new RegExp(`hover:(bg|text)-${palette}-\\d+`));
    expect(className).toMatch(new RegExp(`focus:ring-${palette}-\\d+`));
  });

  it("draws a link with the button look when asked to", () => {
    render(
      <Button asChild variant="primary-outline">
        <a href="/home">Home</a>
      </Button>,
    );
    const link = screen.getByRole("link", { name: "Home" });
    expect(link.className).toContain("border-primary-500");
  });
});
