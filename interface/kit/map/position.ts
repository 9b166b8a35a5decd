/** A point on the map: latitude first, decimal degrees. */
export type MapPosition = readonly [latitude: number, longitude: number];

const DECIMALS = 1e6;

function roundDegrees(value: number): number {
  const rounded = Math.round(value * DECIMALS) / DECIMALS;
  // -0 would reach the form as "-0".
  return rounded === 0 ? 0 : rounded;
}

// A map that was panned across the date line reports longitudes past ±180; the service
// stores them as given, so they are brought back into range before anyone sees them.
function wrapLongitude(longitude: number): number {
  if (longitude >= -180 && longitude <= 180) return longitude;
  return ((((longitude + 180) % 360) + 360) % 360) - 180;
}

/** The position a click or a drag reports: longitude wrapped, both rounded to 6 decimals (about 0.1 m). */
export function reportedPosition(latitude: number, longitude: number): MapPosition {
  return [roundDegrees(latitude), roundDegrees(wrapLongitude(longitude))];
}
