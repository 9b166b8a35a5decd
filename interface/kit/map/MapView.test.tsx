// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { CRS, latLng, point } from "leaflet";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { changeLanguage } from "../localization";
import { createMarkerIcon } from "./createMarkerIcon";
import { MapView } from "./MapView";
import { reportedPosition, type MapPosition } from "./position";

// jsdom lays nothing out: the map is 0 × 0 px, so its centre sits at container point (0, 0) and a
// click at client (x, y) lands x px right and y px below the centre. The expected positions are
// worked out with the map's own projection at zoom 13.
const RIYADH: MapPosition = [24.7136, 46.6753];

function positionAt(centre: MapPosition, dx: number, dy: number) {
  const origin = CRS.EPSG3857.latLngToPoint(latLng(centre[0], centre[1]), 13).round();
  return CRS.EPSG3857.pointToLatLng(origin.add(point(dx, dy)), 13);
}

/** Where a key's step leads: measured from the pin itself, not from the whole pixel a click lands on. */
function steppedFrom(start: MapPosition, dx: number, dy: number) {
  const from = CRS.EPSG3857.latLngToPoint(latLng(start[0], start[1]), 13);
  return CRS.EPSG3857.pointToLatLng(from.add(point(dx, dy)), 13);
}

function layerPointOf(latitude: number, longitude: number) {
  const origin = CRS.EPSG3857.latLngToPoint(latLng(...RIYADH), 13).round();
  const target = CRS.EPSG3857.latLngToPoint(latLng(latitude, longitude), 13).round();
  return { x: target.x - origin.x, y: target.y - origin.y };
}

/** Where the pin's box is drawn, in layer pixels, once its anchor is applied. */
function pinTip(view: HTMLElement) {
  const pin = pinOf(view);
  return {
    x: parseFloat(pin.style.left) + parseFloat(pin.style.marginLeft) + 16,
    y: parseFloat(pin.style.top) + parseFloat(pin.style.marginTop) + 32,
  };
}

function mapOf(view: HTMLElement) {
  const map = view.querySelector<HTMLElement>(".leaflet-container");
  if (!map) throw new Error("no map drawn");
  return map;
}

function pinOf(view: HTMLElement) {
  const pin = view.querySelector<HTMLElement>(".custom-marker-icon");
  if (!pin) throw new Error("no pin drawn");
  return pin;
}

function expectSixDecimals(value: number) {
  expect(Number(value.toFixed(6))).toBe(value);
}

// jsdom leaves MouseEvent.which unset; the map's drag code reads it for the primary button.
function pressAt(target: HTMLElement, clientX: number, clientY: number) {
  const down = new MouseEvent("mousedown", { bubbles: true, clientX, clientY });
  Object.defineProperty(down, "which", { value: 1 });
  target.dispatchEvent(down);
}

// One move only: a drag of two or more moves would let the map glide on after the test ends.
function dragPin(view: HTMLElement, toX: number, toY: number) {
  const pin = pinOf(view);
  pressAt(pin, 0, 0);
  fireEvent.mouseMove(pin, { clientX: toX, clientY: toY });
  fireEvent.mouseUp(pin, { clientX: toX, clientY: toY });
}

/** A whole click as a pointer makes it: press, release, click. */
function clickMap(view: HTMLElement, clientX: number, clientY: number) {
  pressAt(mapOf(view), clientX, clientY);
  fireEvent.mouseUp(mapOf(view), { clientX, clientY });
  fireEvent.click(mapOf(view), { clientX, clientY });
}

function renderMap(props: Partial<Parameters<typeof MapView>[0]> = {}) {
  const onPositionChange = vi.fn();
  const view = render(<MapView position={RIYADH} onPositionChange={onPositionChange} {...props} />);
  return { ...view, onPositionChange };
}

beforeAll(async () => {
  await changeLanguage("en");
});

describe("MapView clicks and drags", () => {
  it("reports a click's position rounded to 6 decimals and puts the pin's tip on it", () => {
    const { container, onPositionChange } = renderMap();
    fireEvent.click(mapOf(container), { clientX: 40, clientY: 50 });

    const expected = positionAt(RIYADH, 40, 50);
    expect(onPositionChange).toHaveBeenCalledTimes(1);
    const [latitude, longitude] = onPositionChange.mock.calls[0] as [number, number];
    expect(latitude).toBeCloseTo(expected.lat, 6);
    expect(longitude).toBeCloseTo(expected.lng, 6);
    expectSixDecimals(latitude);
    expectSixDecimals(longitude);
    expect(pinTip(container)).toEqual({ x: 40, y: 50 });
  });

  it("reports two clicks in order and leaves the pin at the second", () => {
    const { container, onPositionChange } = renderMap();
    fireEvent.click(mapOf(container), { clientX: 40, clientY: 50 });
    fireEvent.click(mapOf(container), { clientX: -30, clientY: 20 });

    const [first, second] = [positionAt(RIYADH, 40, 50), positionAt(RIYADH, -30, 20)];
    expect(onPositionChange.mock.calls).toEqual([
      [expect.closeTo(first.lat, 6), expect.closeTo(first.lng, 6)],
      [expect.closeTo(second.lat, 6), expect.closeTo(second.lng, 6)],
    ]);
    expect(pinTip(container)).toEqual({ x: -30, y: 20 });
  });

  it("wraps a click east of the date line into the western longitudes", () => {
    const nearDateLine: MapPosition = [0, 179.99];
    const { container, onPositionChange } = renderMap({ position: nearDateLine });
    fireEvent.click(mapOf(container), { clientX: 500, clientY: 0 });

    const beyond = positionAt(nearDateLine, 500, 0).lng;
    expect(beyond).toBeGreaterThan(180);
    const [, longitude] = onPositionChange.mock.calls[0] as [number, number];
    expect(longitude).toBeCloseTo(beyond - 360, 6);
    expectSixDecimals(longitude);
  });

  it("reports the drop point at the end of a drag", () => {
    const { container, onPositionChange } = renderMap();
    dragPin(container, 60, 80);

    const expected = positionAt(RIYADH, 60, 80);
    expect(onPositionChange).toHaveBeenCalledExactlyOnceWith(
      expect.closeTo(expected.lat, 6),
      expect.closeTo(expected.lng, 6),
    );
    expect(pinTip(container)).toEqual({ x: 60, y: 80 });
  });

  it.each([
    [true, true],
    [false, false],
  ])("draggable %s: the pin takes drags: %s, and clicks still move it", (draggable, takesDrags) => {
    const { container, onPositionChange } = renderMap({ draggable });
    expect(pinOf(container).classList.contains("leaflet-marker-draggable")).toBe(takesDrags);

    // A pin that cannot be dragged stays put on the map, which pans under the pointer instead.
    dragPin(container, 60, 80);
    expect(onPositionChange).toHaveBeenCalledTimes(takesDrags ? 1 : 0);
    expect(pinTip(container)).toEqual(takesDrags ? { x: 60, y: 80 } : { x: 0, y: 0 });

    clickMap(container, 10, 10);
    expect(onPositionChange).toHaveBeenCalledTimes(takesDrags ? 2 : 1);
    const [latitude, longitude] = onPositionChange.mock.lastCall as [number, number];
    expect(pinTip(container)).toEqual(layerPointOf(latitude, longitude));
  });
});

describe("MapView from the keyboard", () => {
  // A laid-out map, 400 × 300 px, so that it can tell whether the pin is still in view: its centre,
  // where the pin starts, is at layer point (200, 150).
  const SIZE = { width: 400, height: 300 };
  beforeEach(() => {
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(SIZE.width);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(SIZE.height);
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  const mapControl = (name = "Location") => screen.getByRole("application", { name });
  const startTip = { x: SIZE.width / 2, y: SIZE.height / 2 };

  /** Where the map has panned to: the offset of its moving pane. */
  function paneOffset(view: HTMLElement) {
    const pane = view.querySelector<HTMLElement>(".leaflet-map-pane");
    const moved = pane?.style.transform.match(/translate3d\((-?[\d.]+)px, (-?[\d.]+)px/);
    if (moved) return { x: Number(moved[1]), y: Number(moved[2]) };
    return { x: parseFloat(pane?.style.left || "0"), y: parseFloat(pane?.style.top || "0") };
  }

  it("is one stop in the tab order, named by the pin's label and described by what its keys do", () => {
    const { container } = renderMap({ markerLabel: "Location" });
    expect(mapControl()).toHaveAttribute("tabindex", "0");
    expect(mapControl()).toHaveAccessibleDescription("Arrow keys move the pin");
    // The map's own panning and the pin would be further stops that do nothing the arrows do not.
    expect(mapOf(container)).not.toHaveAttribute("tabindex");
    expect(pinOf(container)).not.toHaveAttribute("tabindex");
  });

  // prettier-ignore
  it.each<[string, { key: string; shiftKey?: boolean }[], { x: number; y: number }]>([
    ["ArrowRight moves the pin east by a step", [{ key: "ArrowRight" }], { x: 10, y: 0 }],
    ["ArrowLeft moves it west", [{ key: "ArrowLeft" }], { x: -10, y: 0 }],
    ["ArrowUp moves it north", [{ key: "ArrowUp" }], { x: 0, y: -10 }],
    ["ArrowDown moves it south", [{ key: "ArrowDown" }], { x: 0, y: 10 }],
    ["Shift makes the step five times as long", [{ key: "ArrowRight", shiftKey: true }], { x: 50, y: 0 }],
    ["steps add up", [{ key: "ArrowRight" }, { key: "ArrowRight" }, { key: "ArrowDown" }], { x: 20, y: 10 }],
  ])("%s, reports where it stands and says so", (_name, presses, step) => {
    const { container, onPositionChange } = renderMap({ markerLabel: "Location" });
    for (const press of presses) expect(fireEvent.keyDown(mapControl(), press)).toBe(false);

    const expected = steppedFrom(RIYADH, step.x, step.y);
    expect(onPositionChange).toHaveBeenCalledTimes(presses.length);
    const [latitude, longitude] = onPositionChange.mock.lastCall as [number, number];
    expect(latitude).toBeCloseTo(expected.lat, 5);
    expect(longitude).toBeCloseTo(expected.lng, 5);
    expectSixDecimals(latitude);
    expectSixDecimals(longitude);
    expect(pinTip(container)).toEqual({ x: startTip.x + step.x, y: startTip.y + step.y });
    expect(paneOffset(container)).toEqual({ x: 0, y: 0 });
    expect(screen.getByRole("status")).toHaveTextContent(`Pin at latitude ${latitude}, longitude ${longitude}`);
  });

  it("pans the map when the pin would leave the view, so the pin stays in sight", () => {
    const { container } = renderMap({ markerLabel: "Location" });
    for (let press = 0; press < 30; press += 1) fireEvent.keyDown(mapControl(), { key: "ArrowRight" });

    expect(pinTip(container)).toEqual({ x: startTip.x + 300, y: startTip.y });
    const inView = pinTip(container).x + paneOffset(container).x;
    expect(paneOffset(container).x).toBeLessThan(0);
    expect(inView).toBeGreaterThanOrEqual(0);
    expect(inView).toBeLessThanOrEqual(SIZE.width);
  });

  it("leaves other keys and arrows with Ctrl, Alt or Meta to the page", () => {
    const { container, onPositionChange } = renderMap({ markerLabel: "Location" });
    for (const press of [
      { key: "Enter" },
      { key: "a" },
      { key: "ArrowRight", ctrlKey: true },
      { key: "ArrowUp", altKey: true },
      { key: "ArrowDown", metaKey: true },
    ]) {
      expect(fireEvent.keyDown(mapControl(), press)).toBe(true);
    }
    expect(onPositionChange).not.toHaveBeenCalled();
    expect(pinTip(container)).toEqual(startTip);
    expect(screen.getByRole("status")).toHaveTextContent("");
  });

  it("says where the pin is in Arabic, with the arrows still pointing as the map does", async () => {
    await act(() => changeLanguage("ar"));
    try {
      const { container, onPositionChange } = renderMap({ markerLabel: "الموقع" });
      expect(mapControl("الموقع")).toHaveAccessibleDescription("مفاتيح الأسهم تحرّك الدبوس");
      fireEvent.keyDown(mapControl("الموقع"), { key: "ArrowLeft" });
      expect(pinTip(container)).toEqual({ x: startTip.x - 10, y: startTip.y });
      const [latitude, longitude] = onPositionChange.mock.lastCall as [number, number];
      expect(screen.getByRole("status")).toHaveTextContent(`الدبوس عند خط العرض ${latitude} وخط الطول ${longitude}`);
    } finally {
      await act(() => changeLanguage("en"));
    }
  });
});

describe("MapView position argument", () => {
  it("moves the pin to a new position and keeps the view where it opened", () => {
    const { container, rerender, onPositionChange } = renderMap();
    const firstTile = container.querySelector("img.leaflet-tile")?.getAttribute("src");
    const moved: MapPosition = [24.72, 46.69];
    rerender(<MapView position={moved} onPositionChange={onPositionChange} />);

    // Measured from the first centre: had the view followed, the tip would sit at (0, 0).
    expect(pinTip(container)).toEqual(layerPointOf(...moved));
    expect(pinTip(container)).not.toEqual({ x: 0, y: 0 });
    expect(container.querySelector("img.leaflet-tile")?.getAttribute("src")).toBe(firstTile);
    expect(onPositionChange).not.toHaveBeenCalled();
  });

  it("keeps the clicked pin when the caller passes the reported position back", () => {
    const { container, rerender, onPositionChange } = renderMap();
    fireEvent.click(mapOf(container), { clientX: 40, clientY: 50 });
    const [latitude, longitude] = onPositionChange.mock.calls[0] as [number, number];
    rerender(<MapView position={[latitude, longitude]} onPositionChange={onPositionChange} />);
    expect(pinTip(container)).toEqual({ x: 40, y: 50 });
  });
});

describe("MapView pin name", () => {
  it("names the pin with the label given and renames it when the label changes", () => {
    const { rerender, container, onPositionChange } = renderMap({ markerLabel: "Location" });
    expect(pinOf(container)).toHaveAttribute("title", "Location");
    rerender(<MapView position={RIYADH} onPositionChange={onPositionChange} markerLabel="الموقع" />);
    expect(pinOf(container)).toHaveAttribute("title", "الموقع");
    expect(container.querySelectorAll(".custom-marker-icon")).toHaveLength(1);
  });
});

describe("MapView frame and tiles", () => {
  it("opens at zoom 13 on the path template and credits the map's contributors", () => {
    const { container } = renderMap();
    const tile = container.querySelector("img.leaflet-tile")?.getAttribute("src") ?? "";
    expect(tile).toMatch(/^https:\/\/[abc]\.tile\.openstreetmap\.org\/13\/\d+\/\d+\.png$/);
    const credit = screen.getByRole("link", { name: "OpenStreetMap" });
    expect(credit).toHaveAttribute("href", "https://www.openstreetmap.org/copyright");
    expect(credit.parentElement?.textContent).toMatch(/© OpenStreetMap contributors$/);
    expect(container.firstElementChild).toHaveClass("h-[300px]", "w-full", "rounded-md", "border");
  });

  it("leaves the wheel to the page: a wheel turn over the map keeps zoom 13", () => {
    const { container } = renderMap();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    try {
      const scrollsPage = fireEvent.wheel(mapOf(container), { deltaY: -500, clientX: 0, clientY: 0, cancelable: true });
      expect(scrollsPage).toBe(true);
      vi.advanceTimersByTime(1000);
    } finally {
      vi.useRealTimers();
    }
    const tiles = [...container.querySelectorAll("img.leaflet-tile")].map((tile) => tile.getAttribute("src"));
    expect(tiles.length).toBeGreaterThan(0);
    expect(tiles.every((src) => src?.includes("/13/"))).toBe(true);
  });

  it("keeps one pin per colour and draws a new one when the colour changes", () => {
    const { container, rerender, onPositionChange } = renderMap({ markerColor: "#2563eb" });
    // The pin's box is reused when its icon is replaced; the drawing inside it is not.
    const first = pinOf(container).querySelector("svg");
    rerender(<MapView position={RIYADH} onPositionChange={onPositionChange} markerColor="#2563eb" />);
    expect(pinOf(container).querySelector("svg")).toBe(first);

    rerender(<MapView position={RIYADH} onPositionChange={onPositionChange} markerColor="#16a34a" />);
    expect(pinOf(container).querySelector("svg")).not.toBe(first);
    expect(pinOf(container).querySelector("path")).toHaveAttribute("fill", "#16a34a");
  });

  it("shows a frame of the same height saying Loading... until the map code has arrived", async () => {
    // Fresh copies, so the map code is fetched now even when an earlier test or file loaded it.
    vi.resetModules();
    await (await import("../localization")).changeLanguage("en");
    const { LazyMapView: ColdLazyMapView } = await import("./LazyMapView");
    const { container } = render(<ColdLazyMapView position={RIYADH} onPositionChange={vi.fn()} />);
    const placeholder = screen.getByText("Loading...");
    expect(placeholder).toHaveClass("h-[300px]");
    expect(await screen.findByRole("link", { name: "OpenStreetMap" })).toBeInTheDocument();
    expect(screen.queryByText("Loading...")).toBeNull();
    expect(container.querySelector(".custom-marker-icon")).not.toBeNull();
  });
});

describe("createMarkerIcon", () => {
  it("anchors a 32 px box at its bottom centre, the pin's tip, with no look of its own", () => {
    const { options } = createMarkerIcon();
    expect(options).toMatchObject({
      className: "custom-marker-icon",
      iconSize: [32, 32],
      iconAnchor: [16, 32],
      popupAnchor: [0, -32],
    });
    const box = document.createElement("div");
    box.innerHTML = String(options.html);
    const svg = box.querySelector("svg");
    expect(svg).toHaveAttribute("viewBox", "0 0 32 32");
    expect(svg?.querySelector("path")).toHaveAttribute("fill", "#ef4444");
  });

  it.each([
    ["#2563eb", "#2563eb"],
    ["rgb(22, 163, 74)", "rgb(22, 163, 74)"],
    ['red" onload="alert(1)', "#ef4444"],
    ["<script>", "#ef4444"],
  ])("fills the pin given %j with %s", (color, fill) => {
    const box = document.createElement("div");
    box.innerHTML = String(createMarkerIcon(color).options.html);
    expect(box.querySelectorAll("path")).toHaveLength(1);
    expect(box.querySelector("path")).toHaveAttribute("fill", fill);
    expect(box.querySelector("path")?.getAttributeNames()).toEqual(["fill", "fill-rule", "d"]);
  });
});

describe("reportedPosition", () => {
  // prettier-ignore
  it.each<[string, number, number, number, number]>([
    ["rounds to 6 decimals", 24.71361234, 46.67534567, 24.713612, 46.675346],
    ["keeps the eastern bound", 0, 180, 0, 180],
    ["keeps the western bound", 0, -180, 0, -180],
    ["wraps past the eastern bound", 10, 190.5, 10, -169.5],
    ["wraps past the western bound", -10, -190.5, -10, 169.5],
    ["wraps a whole turn and more", 0, 721, 0, 1],
    ["never reports minus zero", -0.0000001, 359.9999999, 0, 0],
  ])("%s", (_name, latitude, longitude, expectedLatitude, expectedLongitude) => {
    expect(reportedPosition(latitude, longitude)).toEqual([expectedLatitude, expectedLongitude]);
  });
});
