// The one place that names the tile server. Tiles answer the usual z/x/y path template from three
// load-balancing subdomains; any server that answers the same template can stand in for it.
export const TILE_URL_TEMPLATE = "https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png";
export const TILE_SUBDOMAINS = ["a", "b", "c"];
export const TILE_ATTRIBUTION =
  '&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors';
