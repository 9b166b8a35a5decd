import { divIcon, type DivIcon } from "leaflet";

export const DEFAULT_MARKER_COLOR = "#ef4444";
export const MARKER_ICON_SIZE = 32;

// Only a colour text reaches the markup: anything else would be written into the page as HTML.
function safeColor(color: string): string {
  return /^[#\w(),.%\s-]+$/.test(color) ? color : DEFAULT_MARKER_COLOR;
}

// A teardrop with a round hole, drawn in a 32 × 32 box with its point at the box's bottom centre,
// so that anchoring the box at (16, 32) puts the point exactly on the position.
function pinMarkup(color: string): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${MARKER_ICON_SIZE}" height="${MARKER_ICON_SIZE}" viewBox="0 0 32 32" aria-hidden="true">` +
    `<path fill="${safeColor(color)}" fill-rule="evenodd" ` +
    `d="M16 32C16 32 4 19.5 4 12a12 12 0 0 1 24 0c0 7.5-12 20-12 20Zm0-15a5 5 0 1 0 0-10 5 5 0 0 0 0 10Z"/>` +
    `</svg>`
  );
}

/** The map pin: markup rather than a picture, so it takes any colour. */
export function createMarkerIcon(color: string = DEFAULT_MARKER_COLOR): DivIcon {
  return divIcon({
    html: pinMarkup(color),
    className: "custom-marker-icon",
    iconSize: [MARKER_ICON_SIZE, MARKER_ICON_SIZE],
    iconAnchor: [MARKER_ICON_SIZE / 2, MARKER_ICON_SIZE],
    popupAnchor: [0, -MARKER_ICON_SIZE],
  });
}
