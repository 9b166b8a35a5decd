// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Label } from "./Label";

describe("Label", () => {
  it("keeps a double click from selecting its text but leaves a field inside it alone", () => {
    render(
      <Label>
        Username <input aria-label="inner" />
      </Label>,
    );
    const onLabel = fireEvent.mouseDown(screen.getByText(/Username/), { detail: 2 });
    const onField = fireEvent.mouseDown(screen.getByLabelText("inner"), { detail: 2 });
    // fireEvent returns false when the default action was prevented.
    expect(onLabel).toBe(false);
    expect(onField).toBe(true);
  });
});
