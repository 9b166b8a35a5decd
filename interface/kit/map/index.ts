// Only the lazy map is exported as a value: importing MapView itself here would pull Leaflet
// into every chunk that imports the kit's map.
export { LazyMapView } from "./LazyMapView";
export type { MapViewProps } from "./MapView";
export type { MapPosition } from "./position";
