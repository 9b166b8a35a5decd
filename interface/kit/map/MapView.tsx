import "leaflet/dist/leaflet.css";
import { point, type LeafletMouseEvent, type Map as LeafletMap, type Marker as LeafletMarker } from "leaflet";
import { useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { MapContainer, Marker, TileLayer, useMapEvents } from "react-leaflet";
import { useTranslation } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";
import { createMarkerIcon, DEFAULT_MARKER_COLOR } from "./createMarkerIcon";
import { reportedPosition, type MapPosition } from "./position";
import { TILE_ATTRIBUTION, TILE_SUBDOMAINS, TILE_URL_TEMPLATE } from "./tileSource";

export interface MapViewProps {
  /** Where the view opens and the pin stands; a later value moves the pin, not the view. */
  position: MapPosition;
  onPositionChange: (latitude: number, longitude: number) => void;
  zoom?: number;
  draggable?: boolean;
  markerColor?: string;
  /** What the pin stands for, in the interface language: the pin is a control and needs a name. */
  markerLabel?: string;
  className?: string;
}

export const MAP_FRAME_CLASSES = "h-[300px] w-full overflow-hidden rounded-md border";

// How far an arrow key moves the pin on the screen, in pixels; Shift moves it further.
export const KEY_STEP_PIXELS = 10;
export const SHIFTED_KEY_STEP_PIXELS = 50;

// Arrows move the pin on the map, which is never mirrored: left is west in both directions.
const ARROWS: Readonly<Record<string, readonly [number, number]>> = {
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
};

function ClickReporter({ onClick }: { onClick: (event: LeafletMouseEvent) => void }) {
  useMapEvents({ click: onClick });
  return null;
}

export function MapView({
  position,
  onPositionChange,
  zoom = 13,
  draggable = true,
  markerColor = DEFAULT_MARKER_COLOR,
  markerLabel,
  className,
}: MapViewProps) {
  const [latitude, longitude] = position;
  const [pin, setPin] = useState<MapPosition>([latitude, longitude]);
  const [given, setGiven] = useState<MapPosition>([latitude, longitude]);
  // A new position from the caller replaces the pin; the same one passed back after a move does not.
  if (given[0] !== latitude || given[1] !== longitude) {
    setGiven([latitude, longitude]);
    setPin([latitude, longitude]);
  }
  const icon = useMemo(() => createMarkerIcon(markerColor), [markerColor]);
  const { t } = useTranslation();
  const map = useRef<LeafletMap>(null);
  const hintId = useId();
  const [announced, setAnnounced] = useState("");

  function report(moved: MapPosition) {
    setPin(moved);
    onPositionChange(moved[0], moved[1]);
  }

  function moveWithKey(event: KeyboardEvent<HTMLDivElement>) {
    const arrow = ARROWS[event.key];
    const view = map.current;
    if (!arrow || !view || event.ctrlKey || event.altKey || event.metaKey) return;
    // Otherwise the page or the dialog around the map would scroll as well.
    event.preventDefault();
    const step = event.shiftKey ? SHIFTED_KEY_STEP_PIXELS : KEY_STEP_PIXELS;
    const zoomShown = view.getZoom();
    const from = view.project([pin[0], pin[1]], zoomShown);
    const to = view.unproject(from.add(point(arrow[0] * step, arrow[1] * step)), zoomShown);
    const moved = reportedPosition(to.lat, to.lng);
    report(moved);
    // At once, not gliding: the next press starts from where this one left the view.
    view.panInside([moved[0], moved[1]], { animate: false });
    setAnnounced(t("common.map.pinAt", { latitude: moved[0], longitude: moved[1] }));
  }

  const markerEvents = {
    dragend: (event: { target: LeafletMarker }) => {
      const { lat, lng } = event.target.getLatLng();
      report(reportedPosition(lat, lng));
    },
  };

  return (
    // The frame is the pin's keyboard control: one stop in the tab order, arrows move the pin, and
    // what the pin reads now is said politely. The map's own arrow panning would fight it, so it is off.
    <div
      data-slot="map-view"
      role="application"
      tabIndex={0}
      aria-label={markerLabel}
      aria-describedby={hintId}
      onKeyDown={moveWithKey}
      className={mergeClasses(MAP_FRAME_CLASSES, className)}
    >
      <span id={hintId} className="sr-only">
        {t("common.map.keys")}
      </span>
      <span role="status" className="sr-only">
        {announced}
      </span>
      <MapContainer
        ref={map}
        center={[latitude, longitude]}
        zoom={zoom}
        scrollWheelZoom={false}
        keyboard={false}
        className="size-full rounded-md"
      >
        <TileLayer url={TILE_URL_TEMPLATE} subdomains={TILE_SUBDOMAINS} attribution={TILE_ATTRIBUTION} />
        <ClickReporter onClick={(event) => report(reportedPosition(event.latlng.lat, event.latlng.lng))} />
        {/* The map library reads the name only when the pin is made, so a new name makes a new pin. */}
        <Marker
          key={markerLabel}
          position={[pin[0], pin[1]]}
          icon={icon}
          draggable={draggable}
          keyboard={false}
          eventHandlers={markerEvents}
          title={markerLabel}
          alt={markerLabel}
        />
      </MapContainer>
    </div>
  );
}

export default MapView;
