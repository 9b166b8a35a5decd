import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initLocalization } from "../kit/localization";
import { Gallery } from "./Gallery";
import "./gallery.css";

initLocalization();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
