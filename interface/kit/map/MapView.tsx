import "leaflet/dist/leaflet.css";
import type { LeafletMouseEvent, Marker as LeafletMarker } from "leaflet";
import { useMemo, useState } from "react";
import { MapContainer, Marker, TileLayer, useMapEvents } from "react-leaflet";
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

  function report(moved: MapPosition) {
    setPin(moved);
    onPositionChange(moved[0], moved[1]);
  }

  const markerEvents = {
    dragend: (event: { target: LeafletMarker }) => {
      const { lat, lng } = event.target.getLatLng();
      report(reportedPosition(lat, lng));
    },
  };

  return (
    <div data-slot="map-view" className={mergeClasses(MAP_FRAME_CLASSES, className)}>
      <MapContainer center={[latitude, longitude]} zoom={zoom} scrollWheelZoom={false} className="size-full rounded-md">
        <TileLayer url={TILE_URL_TEMPLATE} subdomains={TILE_SUBDOMAINS} attribution={TILE_ATTRIBUTION} />
        <ClickReporter onClick={(event) => report(reportedPosition(event.latlng.lat, event.latlng.lng))} />
        {/* The map library reads the name only when the pin is made, so a new name makes a new pin. */}
        <Marker
          key={markerLabel}
          position={[pin[0], pin[1]]}
          icon={icon}
          draggable={draggable}
          eventHandlers={markerEvents}
          title={markerLabel}
          alt={markerLabel}
        />
      </MapContainer>
    </div>
  );
}

export default MapView;
