import { useContext, useEffect } from "react";
import { useNavigate } from "react-router";
import { NavigatorRegistry } from "./AuthProvider";

// Placed inside the router: lets the authentication context "go to" addresses.
export function AuthNavigator() {
  const register = useContext(NavigatorRegistry);
  const navigate = useNavigate();
  useEffect(() => register?.((path) => void navigate(path)), [register, navigate]);
  return null;
}
