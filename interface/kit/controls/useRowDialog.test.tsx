// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useRowDialog } from "./useRowDialog";

interface Row {
  id: number;
  name: string;
}

describe("row dialog", () => {
  it("is closed with no row until a row opens it, and keeps that row once closed", () => {
    const { result } = renderHook(() => useRowDialog<Row>());
    expect(result.current).toMatchObject({ row: null, open: false });
    act(() => result.current.openFor({ id: 7, name: "Salem" }));
    expect(result.current).toMatchObject({ row: { id: 7, name: "Salem" }, open: true });
    act(() => result.current.onOpenChange(false));
    expect(result.current).toMatchObject({ row: { id: 7, name: "Salem" }, open: false });
    act(() => result.current.openFor({ id: 8, name: "Huda" }));
    expect(result.current).toMatchObject({ row: { id: 8, name: "Huda" }, open: true });
  });

  it("closes and hands the captured row to the confirmed action once", () => {
    const { result } = renderHook(() => useRowDialog<Row>());
    const action = vi.fn();
    act(() => result.current.closeAndRun(action));
    expect(action).not.toHaveBeenCalled();

    act(() => result.current.openFor({ id: 7, name: "Salem" }));
    act(() => result.current.closeAndRun(action));
    expect(action).toHaveBeenCalledExactlyOnceWith({ id: 7, name: "Salem" });
    expect(result.current).toMatchObject({ row: { id: 7, name: "Salem" }, open: false });
  });

  it("keeps its open and close handlers across draws, so a memoised table need not be rebuilt", () => {
    const { result, rerender } = renderHook(() => useRowDialog<Row>());
    const { openFor, onOpenChange } = result.current;
    act(() => openFor({ id: 7, name: "Salem" }));
    rerender();
    expect(result.current.openFor).toBe(openFor);
    expect(result.current.onOpenChange).toBe(onOpenChange);
  });
});
