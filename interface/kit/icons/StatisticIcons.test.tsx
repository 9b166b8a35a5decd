// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { CalendarIcon, GroupIcon, PennantIcon, PersonArrowIcon, PersonCheckIcon } from "./StatisticIcons";

describe("the statistic icons", () => {
  it.each([
    ["person with a tick", PersonCheckIcon],
    ["group", GroupIcon],
    ["person with an arrow", PersonArrowIcon],
    ["pennant", PennantIcon],
    ["calendar", CalendarIcon],
  ])("the %s is drawn on a 24-unit square in the text colour alone, hidden from screen readers", (_name, Icon) => {
    const { container } = render(<Icon className="size-7" />);
    const svg = container.querySelector("svg") as SVGSVGElement;
    expect(svg.getAttribute("viewBox")).toBe("0 0 24 24");
    expect(svg.getAttribute("fill")).toBe("currentColor");
    expect(svg).toHaveAttribute("aria-hidden", "true");
    expect(svg).toHaveClass("size-7");
    const shapes = [...svg.querySelectorAll("path")];
    expect(shapes.length).toBeGreaterThan(0);
    // Filled shapes only: a stroke or a colour of its own would not follow the tile's text colour.
    for (const shape of shapes) {
      expect(shape.getAttribute("d")).toMatch(/^M[\d.\- ]/);
      expect(shape.hasAttribute("fill")).toBe(false);
      expect(shape.hasAttribute("stroke")).toBe(false);
    }
  });
});
